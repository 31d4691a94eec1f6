// The context menu and the drag preview against the gestures they stand for, on the small system
// of small_system.h: a choice changes the partition exactly as its gesture does, and the preview
// says beforehand what a release will do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/change_names.h"
#include "diagram/context_menu.h"
#include "diagram/diagram.h"
#include "diagram/legend.h"
#include "diagram/tooltip.h"
#include "small_system.h"
#include "support/test_support.h"

namespace kestrova {
namespace small_system_test {

using namespace small_system;
using Kind = MenuChoice::Kind;

// The choice of that kind (and processor or direction name) on the object at the point.
MenuChoice Find(DiagramGestures& gestures, Point at, Kind kind, const std::string& text = "") {
    for (const MenuChoice& choice : MenuChoicesFor(MenuSubject(gestures.ObjectAt(at)))) {
        if (choice.kind == kind && (text.empty() || choice.text == text)) {
            return choice;
        }
    }
    ADD_FAILURE() << "no such choice";
    return {};
}

bool ChooseAt(DiagramGestures& gestures, Point at, Kind kind, const std::string& text = "") {
    return Choose(gestures, MenuSubject(gestures.ObjectAt(at)), Find(gestures, at, kind, text));
}

// A system with gestures that count redraws and keep the names of the undo steps. Only one may
// live at a time: the objects of every system are in the one registry the gestures search.
struct Recorded {
    Recorded()
        : gestures(
              system.document,
              {.refresh = [this] { ++refreshes; },
               .changed = {},
               .recorded = [this](const PartitionChange& c) { names.push_back(c.description); },
               .surface = {}}) {}

    System system;
    int refreshes = 0;
    std::vector<std::string> names;
    DiagramGestures gestures;
};

class DiagramMenuTest : public testing::KestrovaTest {
  protected:
    MenuChoice Find(Point at, Kind kind, const std::string& text = "") {
        return small_system_test::Find(recorded_.gestures, at, kind, text);
    }
    bool ChooseAt(Point at, Kind kind, const std::string& text = "") {
        return small_system_test::ChooseAt(recorded_.gestures, at, kind, text);
    }

    Recorded recorded_;
    System& system_ = recorded_.system;
    std::vector<std::string>& names_ = recorded_.names;
    DiagramGestures& gestures_ = recorded_.gestures;
};

struct ChoiceCase {
    const char* name;
    Point subject;
    Kind kind;
    const char* text;  // a processor's or a direction's name; "" for the others
    std::vector<std::pair<Point, Point>> gestures;  // press and release of the left button
};

// Each choice against the gesture that does the same; a slave from software takes two.
const ChoiceCase kChoices[] = {
    {"HardwareBlockIsADropOnEmptySpace", kShow, Kind::kHardwareBlock, "", {{kShow, kEmpty}}},
    {"SlaveFromHardwareIsAClick", kFilter, Kind::kSlaveProcessor, "", {{kFilter, kFilter}}},
    {"SlaveFromSoftwareIsADropAndAClick",
     kCalc,
     Kind::kSlaveProcessor,
     "",
     {{kCalc, kEmpty}, {{200, 320}, {200, 320}}}},
    {"HardwareFromEmptySlaveIsAClick", kIdle, Kind::kHardwareBlock, "", {{kIdle, kIdle}}},
    {"SoftwareIsADropOnItsProcessor", kFilter, Kind::kSoftware, "", {{kFilter, kRootBox}}},
    {"SoftwareInsideASlaveStaysThere", kDsp, Kind::kSoftware, "", {{kDsp, kCtlBox}}},
    {"MoveToASlaveIsADropOnItsBox", kShow, Kind::kMoveToProcessor, "ctl", {{kShow, kCtlBox}}},
    {"MoveToTheMainProcessor",
     kStep,
     Kind::kMoveToProcessor,
     "the main processor",
     {{kStep, kRootBox}}},
    {"MoveToAnEmptySlave", kCalc, Kind::kMoveToProcessor, "idle", {{kCalc, kIdleBox}}},
    {"ByValueIsAClickOnTheModeBox", kModeB, Kind::kByValue, "", {{kModeB, kModeB}}},
    {"DirectionInIsOneClick", kLinkB, Kind::kDirection, "in", {{kLinkB, kLinkB}}},
    {"DirectionOutIsTwoClicks",
     kModeB,
     Kind::kDirection,
     "out",
     {{kLinkB, kLinkB}, {kLinkB, kLinkB}}},
    {"SharedMemoryIsAClick", kMemory, Kind::kSharedMemory, "", {{kMemory, kMemory}}},
};

class ChoiceTest : public testing::KestrovaTest,
                   public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, DoesWhatItsGestureDoes) {
    const ChoiceCase& row = GetParam();
    std::string byGesture;
    std::string byGestureState;
    std::string gestureName;
    {
        Recorded gestured;
        for (const auto& [press, release] : row.gestures) {
            // The new block is clicked where the layout would put it: the hand-set geometry
            // stands in for the layout here.
            if (press == Point{200, 320}) {
                gestured.system.calc->rect = {190, 315, 260, 340};
            }
            gestured.gestures.LeftButtonDown(press, {});
            gestured.gestures.LeftButtonUp(release, {});
        }
        byGesture = Describe(gestured.system);
        byGestureState = gestured.system.document.PartitionState();
        ASSERT_NE(byGesture, kInitial) << "the gestures changed nothing";
        gestureName = gestured.names.back();
    }
    Recorded chosen;
    EXPECT_TRUE(ChooseAt(chosen.gestures, row.subject, row.kind, row.text));
    EXPECT_EQ(Describe(chosen.system), byGesture);
    EXPECT_EQ(chosen.system.document.PartitionState(), byGestureState);
    // One undo step, named as the gesture's last one is, and one redraw.
    EXPECT_EQ(chosen.names, std::vector<std::string>{gestureName});
    EXPECT_EQ(chosen.refreshes, 1);
}

// Software dropped inside a slave keeps the slave mark of what it was; the menu's choice still
// gives what it says.
class FormerSlaveTest : public testing::KestrovaTest {};

TEST_F(FormerSlaveTest, SoftwareThatWasASlaveBecomesWhatIsChosen) {
    for (const auto& [kind, expected] :
         {std::pair{Kind::kHardwareBlock, "ctl:nios{step dsp:hw}"},
          std::pair{Kind::kSlaveProcessor, "ctl:nios{step dsp:nios{}}"}}) {
        Recorded chosen;
        chosen.system.dsp->hardware = 0;
        chosen.system.dsp->onnios = 1;
        EXPECT_TRUE(ChooseAt(chosen.gestures, kDsp, kind, ""));
        EXPECT_NE(Describe(chosen.system).find(expected), std::string::npos)
            << Describe(chosen.system);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, ChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

std::vector<std::string> Shown(const std::vector<MenuChoice>& choices) {
    std::vector<std::string> texts;
    for (const MenuChoice& c : choices) {
        texts.push_back((c.submenu.empty() ? "" : c.submenu + " > ") + c.text +
                        (c.checked ? " *" : "") + (c.enabled ? "" : " (off)"));
    }
    return texts;
}

TEST_F(DiagramMenuTest, OffersWhatCanBeDoneAndMarksWhatIs) {
    EXPECT_EQ(Shown(MenuChoicesFor(system_.show)),
              (std::vector<std::string>{"&Software *", "&Hardware block", "S&lave processor",
                                        "&Move to processor > the main processor *",
                                        "&Move to processor > ctl", "&Move to processor > idle"}));
    // A slave that runs functions can only stay one; it is not offered itself.
    EXPECT_EQ(
        Shown(MenuChoicesFor(system_.ctl)),
        (std::vector<std::string>{"&Software (off)", "&Hardware block (off)", "S&lave processor *",
                                  "&Move to processor > the main processor (off)",
                                  "&Move to processor > idle (off)"}));
    EXPECT_EQ(Find(kCtl, Kind::kSoftware).why,
              "ctl runs functions of its own: move them off it first");
    EXPECT_EQ(Shown(MenuChoicesFor(system_.b)),
              (std::vector<std::string>{"Pass by &value", "Pass by &reference *", "&Direction > in",
                                        "&Direction > out", "&Direction > in and out *"}));
    EXPECT_EQ(Shown(MenuChoicesFor(system_.a)),
              (std::vector<std::string>{"Pass by &value * (off)", "Pass by &reference (off)",
                                        "&Direction > in * (off)", "&Direction > out (off)",
                                        "&Direction > in and out (off)"}));
    // A parameter's line has its parameter's menu; a processor box and a block's line none.
    EXPECT_EQ(MenuSubject(gestures_.ObjectAt(kLinkB)), system_.b);
    EXPECT_EQ(MenuSubject(gestures_.ObjectAt(kRootBox)), nullptr);
    EXPECT_EQ(MenuSubject(gestures_.ObjectAt(kLinkFilter)), nullptr);
}

TEST_F(DiagramMenuTest, ChoosingWhatIsAlreadySoOrOffChangesNothing) {
    EXPECT_FALSE(ChooseAt(kShow, Kind::kSoftware));
    EXPECT_FALSE(ChooseAt(kCtl, Kind::kHardwareBlock));
    EXPECT_FALSE(ChooseAt(kModeA, Kind::kByReference));
    EXPECT_FALSE(ChooseAt(kLinkB, Kind::kDirection, "in and out"));
    EXPECT_EQ(Describe(system_), kInitial);
    EXPECT_TRUE(names_.empty());
}

// What the C file says keeps the choice off, with the refusal's words; chosen anyway (a stale
// menu), it is refused as the gesture is.
TEST_F(DiagramMenuTest, WhatNoStubCarriesIsOffWithTheReason) {
    system_.show->outside_obstacles = {"its parameter z is a structure"};
    system_.filter->slave_obstacles = {"its parameter b points to 16 elements"};
    const std::string show =
        "show cannot run outside its processor: its parameter z is a structure.";
    EXPECT_FALSE(Find(kShow, Kind::kHardwareBlock).enabled);
    EXPECT_EQ(Find(kShow, Kind::kHardwareBlock).why, show);
    EXPECT_EQ(Find(kFilter, Kind::kSlaveProcessor).why,
              "filter cannot run on a slave processor: its parameter b points to 16 elements.");
    MenuChoice stale = Find(kShow, Kind::kSlaveProcessor);
    stale.enabled = true;
    EXPECT_FALSE(Choose(gestures_, system_.show, stale));
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{show});
    EXPECT_EQ(Describe(system_), kInitial);
}

// An object that went with an undo in the meantime is not touched.
TEST_F(DiagramMenuTest, AChoiceForAnObjectThatWentDoesNothing) {
    const MenuChoice choice = Find(kShow, Kind::kHardwareBlock);
    CObj* gone = system_.show;
    system_.show->Detach();
    delete system_.show;
    EXPECT_FALSE(Choose(gestures_, gone, choice));
    EXPECT_TRUE(names_.empty());
}

struct PreviewCase {
    const char* name;
    Point press;
    Point release;
    bool acts;
    const char* description;
};

// Every drag of the gestures' table: the preview says what the release then does.
const PreviewCase kPreviews[] = {
    {"SoftwareToEmptySpace", kShow, kEmpty, true, "Move show to hardware"},
    {"HardwareToEmptySpace", kFilter, kEmpty, false, "Move filter to hardware"},
    {"HardwareToItsProcessor", kFilter, kRootBox, true, "Move filter to the main processor"},
    {"SoftwareToItsProcessor", kShow, kRootBox, false, "Move show to the main processor"},
    {"OntoPlainHardwareBlock", kShow, kFilter, false, "Move show onto filter"},
    {"OntoSlave", kShow, kCtl, true, "Move show onto ctl"},
    {"OntoSoftwareOfASlave", kFilter, kStep, true, "Move filter onto step"},
    {"OntoASlavesProcessor", kShow, kCtlBox, true, "Move show to the processor ctl"},
    {"EmptySlaveOntoItsOwnProcessor", kIdle, kIdleBox, false, "Move idle to the processor idle"},
    {"SubsystemOntoProcessor", kCtl, kRootBox, false, "Move ctl to the main processor"},
    {"SlaveOntoItsHardwareBlock", kCtl, kDsp, false, "Move ctl onto dsp"},
    {"SlaveOntoItsSoftware", kCtl, kStep, false, "Move ctl onto step"},
    {"OntoItsParameter", kFilter, kModeA, false, ""},
    {"OntoTheMemory", kShow, kMemory, false, ""},
    {"BackOntoItself", kShow, kShow, false, ""},
};

class PreviewTest : public DiagramMenuTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, SaysWhatTheReleaseDoes) {
    const PreviewCase& row = GetParam();
    gestures_.LeftButtonDown(row.press, {});
    gestures_.MouseMove(row.release, {});
    EXPECT_EQ(gestures_.Dragged(), gestures_.ObjectAt(row.press));
    const DropPreview preview = gestures_.PreviewAt(row.release, {});
    EXPECT_EQ(preview.acts, row.acts);
    EXPECT_EQ(preview.description, row.description);
    EXPECT_TRUE(preview.obstacle.empty());
    const std::string before = system_.document.PartitionState();
    gestures_.LeftButtonUp(row.release, {});
    EXPECT_EQ(system_.document.PartitionState() != before, row.acts);
    EXPECT_EQ(gestures_.Dragged(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drags, PreviewTest, ::testing::ValuesIn(kPreviews),
                         [](const ::testing::TestParamInfo<PreviewCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DiagramMenuTest, PreviewNamesTheTargetAndWhatStandsInTheWay) {
    system_.show->outside_obstacles = {"its parameter z is a structure"};
    gestures_.LeftButtonDown({kShow.x - 30, kShow.y - 20}, {30, 20});
    const DropPreview onSlave = gestures_.PreviewAt({kCtl.x - 30, kCtl.y - 20}, {30, 20});
    EXPECT_FALSE(onSlave.acts);
    EXPECT_EQ(onSlave.obstacle,
              "show cannot run outside its processor: its parameter z is a structure.");
    ASSERT_TRUE(onSlave.target.has_value());
    EXPECT_EQ(*onSlave.target, system_.ctl->rect);
    EXPECT_FALSE(gestures_.PreviewAt({kEmpty.x - 30, kEmpty.y - 20}, {30, 20}).target.has_value());
    // No press on a function, no preview.
    gestures_.LeftButtonUp(kShow, {});
    gestures_.LeftButtonDown(kMemory, {});
    EXPECT_EQ(gestures_.PreviewAt(kEmpty, {}).description, "");
}

TEST_F(DiagramMenuTest, ToolTipsSayWhatAClickDoes) {
    system_.calc->hardware = 1;
    system_.calc->file_variables = {"gain"};
    system_.step->outside_obstacles = {"its parameter p is a function pointer"};
    const struct {
        const CObj* object;
        std::string says;
    } rows[] = {
        {system_.show, "show: software of the main processor."},
        {system_.filter, "Click it to make it a slave processor"},
        {system_.ctl, "It runs functions of its own, so it stays a slave."},
        {system_.idle, "Click it to make it a hardware block again."},
        {system_.dsp, "a hardware block of the processor ctl"},
        {system_.step,
         "step cannot run outside its processor: its parameter p is a function pointer."},
        {system_.calc, "calc uses the file-scope variable gain"},
        {system_.b, "Click :reference to pass it by value. It goes in and out: click its line"},
        {&system_.b->link, "b: a pointer, passed by reference"},
        {system_.a, "a: a value, passed by value. It goes in."},
        {&system_.filter->link, "Right-click this line"},
        {system_.document.memory.get(), "Click it to use it"},
        {system_.ctl->subproject, "The processor of the slave ctl"},
    };
    for (const auto& row : rows) {
        const std::string tip = ToolTipFor(row.object);
        EXPECT_NE(tip.find(row.says), std::string::npos) << tip;
    }
    EXPECT_EQ(ToolTipFor(nullptr), "");
}

TEST_F(DiagramMenuTest, LegendShowsEveryColourOfTheDiagram) {
    std::vector<Color> colours;
    for (const LegendRow& row : LegendRows()) {
        EXPECT_FALSE(row.meaning.empty());
        colours.push_back(row.colour);
    }
    using namespace diagram_style;
    for (const Color colour :
         {kProcessor, kSoftwareFunction, kHardwareBlock, kSlaveNios, kBlockedFunction,
          kWarnedFunction, kParameterName, kParameterMode, kMemoryShared, kMemoryNotShared}) {
        EXPECT_NE(std::find(colours.begin(), colours.end(), colour), colours.end());
    }
}

}  // namespace small_system_test
}  // namespace kestrova

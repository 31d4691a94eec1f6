// The mouse gestures on the small system of small_system.h. Every gesture runs unscrolled and
// scrolled; the rows give diagram points.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "diagram/diagram.h"
#include "document/kestrova2_doc.h"
#include "model/model.h"
#include "small_system.h"
#include "support/test_support.h"

namespace kestrova {

void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x << "," << point.y << ")";
}
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}

namespace {

// Inversions that have not been undone: a rectangle inverted twice has its pixels back.
class InvertRecorder : public DrawingSurface {
  public:
    Size MeasureText(const std::string&) override { return {}; }
    void WriteText(Point, const std::string&) override {}
    void FillRect(const Rect&, Color) override {}
    void Lines(const std::vector<Point>&, int, Color) override {}
    void FilledPolygon(const std::vector<Point>&, Color) override {}
    void InvertRect(const Rect& rect) override {
        inversions.push_back(rect);
        const auto key = std::tuple(rect.left, rect.top, rect.right, rect.bottom);
        if (inverted_.erase(key) == 0) {
            inverted_.insert({key, rect});
        }
    }
    // A full redraw paints over every inverted pixel.
    void Repaint() { inverted_.clear(); }
    bool Restored() const { return inverted_.empty(); }

    std::vector<Rect> inversions;

  private:
    std::map<std::tuple<int, int, int, int>, Rect> inverted_;
};

using namespace small_system;

enum class Button { kLeft, kRight };

struct Gesture {
    Button button;
    Point press;
    Point release;
};

struct Case {
    const char* name;
    std::vector<Gesture> gestures;
    std::string placement;  // after the gestures; empty when unchanged
    int refreshes;
    bool changed;
};

const Case kCases[] = {
    // Left button: drags and drops.
    {"EmptySpaceReleasedOnFunction", {{Button::kLeft, kEmpty, kShow}}, "", 0, false},
    {"EmptySpaceReleasedOnEmptySpace", {{Button::kLeft, kEmpty, {420, 330}}}, "", 0, false},
    {"SoftwareDroppedOnEmptySpaceTurnsHardware",
     {{Button::kLeft, kShow, kEmpty}},
     "{show:hw calc filter:hw(a1 b&3) ctl:nios{step dsp:hw} idle:nios{}} memory:no",
     1,
     true},
    {"HardwareDroppedOnEmptySpaceStays", {{Button::kLeft, kFilter, kEmpty}}, "", 1, false},
    {"HardwareDroppedOnItsProcessorBoxTurnsSoftware",
     {{Button::kLeft, kFilter, kRootBox}},
     "{show calc filter(a1 b&3) ctl:nios{step dsp:hw} idle:nios{}} memory:no",
     1,
     true},
    {"SoftwareDroppedOnItsOwnProcessorBox", {{Button::kLeft, kShow, kRootBox}}, "", 1, false},
    {"DroppedOnPlainHardwareBlockOnlyRedraws", {{Button::kLeft, kShow, kFilter}}, "", 1, false},
    {"DroppedOnSlaveGoesOntoIt",
     {{Button::kLeft, kShow, kCtl}},
     "{calc filter:hw(a1 b&3) ctl:nios{step dsp:hw show:hw} idle:nios{}} memory:no",
     1,
     true},
    {"DroppedOnSoftwareFunctionJoinsItsProcessor",
     {{Button::kLeft, kFilter, kStep}},
     "{show calc ctl:nios{step dsp:hw filter(a1 b&3)} idle:nios{}} memory:no",
     1,
     true},
    {"DroppedOnSlaveProcessorBoxBecomesItsSoftware",
     {{Button::kLeft, kShow, kCtlBox}},
     "{calc filter:hw(a1 b&3) ctl:nios{step dsp:hw show} idle:nios{}} memory:no",
     1,
     true},
    {"DroppedOnEmptyProcessorBox",
     {{Button::kLeft, kCalc, kIdleBox}},
     "{show filter:hw(a1 b&3) ctl:nios{step dsp:hw} idle:nios{calc}} memory:no",
     1,
     true},
    // A slave dropped on the box of the processor it stands for would own its own project.
    {"EmptySlaveDroppedOnItsOwnProcessorBox", {{Button::kLeft, kIdle, kIdleBox}}, "", 0, false},
    {"SubsystemDroppedOnProcessorBox", {{Button::kLeft, kCtl, kRootBox}}, "", 0, false},
    {"SlaveDroppedOnItsHardwareBlock", {{Button::kLeft, kCtl, kDsp}}, "", 1, false},
    {"SlaveDroppedOnItsSoftware", {{Button::kLeft, kCtl, kStep}}, "", 1, false},
    {"FunctionDroppedOnItsParameter", {{Button::kLeft, kFilter, kModeA}}, "", 0, false},
    {"FunctionDroppedOnMemory", {{Button::kLeft, kShow, kMemory}}, "", 0, false},
    {"ParameterDroppedOnProcessorBox", {{Button::kLeft, kModeB, kRootBox}}, "", 0, false},
    {"ParameterDroppedOnParameter", {{Button::kLeft, kModeA, kModeB}}, "", 0, false},

    // Left button: press and release on the same object.
    {"ClickOnSoftwareFunction", {{Button::kLeft, kShow, {60, 75}}}, "", 0, false},
    {"ClickOnHardwareBlockMakesSlave",
     {{Button::kLeft, kFilter, {250, 90}}},
     "{show calc filter:nios{}(a1 b&3) ctl:nios{step dsp:hw} idle:nios{}} memory:no",
     1,
     true},
    {"ClickTwiceOnHardwareBlockGivesItBack",
     {{Button::kLeft, kFilter, kFilter}, {Button::kLeft, kFilter, kFilter}},
     "",
     2,
     true},
    {"ClickOnEmptySlaveMakesHardwareBlock",
     {{Button::kLeft, kIdle, kIdle}},
     "{show calc filter:hw(a1 b&3) ctl:nios{step dsp:hw} idle:hw} memory:no",
     1,
     true},
    {"ClickOnSlaveThatRunsFunctions", {{Button::kLeft, kCtl, kCtl}}, "", 0, false},
    {"ClickOnPointerModeBoxSwitchesByValue",
     {{Button::kLeft, kModeB, kModeB}},
     "{show calc filter:hw(a1 b3) ctl:nios{step dsp:hw} idle:nios{}} memory:no",
     1,
     true},
    {"ClickOnNonPointerModeBox", {{Button::kLeft, kModeA, kModeA}}, "", 0, false},
    // The press and the release find the parameter, but only the release is in its mode box.
    {"PressOnNameReleaseOnModeBox", {{Button::kLeft, {320, 84}, kModeB}}, "", 0, false},
    {"ClickOnPointerLinkTurnsDirection",
     {{Button::kLeft, kLinkB, kLinkB}},
     "{show calc filter:hw(a1 b&1) ctl:nios{step dsp:hw} idle:nios{}} memory:no",
     1,
     true},
    {"ClickOnNonPointerLink", {{Button::kLeft, kLinkA, kLinkA}}, "", 0, false},
    {"ClickOnFunctionLink", {{Button::kLeft, kLinkFilter, kLinkFilter}}, "", 0, false},
    {"ClickOnMemorySwitchesSharing",
     {{Button::kLeft, kMemory, kMemory}},
     "{show calc filter:hw(a1 b&3) ctl:nios{step dsp:hw} idle:nios{}} memory:yes",
     1,
     true},
    {"ClickOnProcessorBox", {{Button::kLeft, kRootBox, kRootBox}}, "", 0, false},

    // Right button.
    {"RightClickOnSlaveFunctionLinkMovesItToMain",
     {{Button::kRight, kLinkDsp, kLinkDsp}},
     "{show calc filter:hw(a1 b&3) ctl:nios{step} idle:nios{} dsp:hw} memory:no",
     1,
     true},
    // The list order is saved, so moving a main function to the end is a change.
    {"RightClickOnMainFunctionLinkMovesItLast",
     {{Button::kRight, kLinkFilter, kLinkFilter}},
     "{show calc ctl:nios{step dsp:hw} idle:nios{} filter:hw(a1 b&3)} memory:no",
     1,
     true},
    {"RightClickOnParameterLink", {{Button::kRight, kLinkB, kLinkB}}, "", 0, false},
    {"RightClickOnBox", {{Button::kRight, kFilter, kFilter}}, "", 0, false},
    {"RightPressAndReleaseOnTwoLinks", {{Button::kRight, kLinkFilter, kLinkDsp}}, "", 0, false},
    {"RightClickOnEmptySpace", {{Button::kRight, kEmpty, kEmpty}}, "", 0, false},
    {"RightDragFromBoxToLink", {{Button::kRight, kDsp, kLinkDsp}}, "", 0, false},
};

Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

class GestureFixture : public ::testing::Test {
  protected:
    GestureFixture()
        : gestures_(system_.document, {.refresh =
                                           [this] {
                                               ++refreshes_;
                                               surface_.Repaint();
                                           },
                                       .changed = [this] { ++changes_; },
                                       .recorded =
                                           [this](const PartitionChange& change) {
                                               recorded_.push_back(change);
                                           },
                                       .surface = [this] { return &surface_; }}) {}

    // Presses, moves halfway and on to the release point, releases.
    bool Run(const Gesture& gesture, Point scroll) {
        const Point press = Minus(gesture.press, scroll);
        const Point release = Minus(gesture.release, scroll);
        const Point halfway{(press.x + release.x) / 2, (press.y + release.y) / 2};
        if (gesture.button == Button::kLeft) {
            gestures_.LeftButtonDown(press, scroll);
            gestures_.MouseMove(halfway, scroll);
            gestures_.MouseMove(release, scroll);
            return gestures_.LeftButtonUp(release, scroll);
        }
        gestures_.RightButtonDown(press, scroll);
        gestures_.MouseMove(release, scroll);
        return gestures_.RightButtonUp(release, scroll);
    }

    System system_;
    InvertRecorder surface_;
    int refreshes_ = 0;
    int changes_ = 0;
    std::vector<PartitionChange> recorded_;
    DiagramGestures gestures_;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

class GestureTest : public GestureFixture,
                    public ::testing::WithParamInterface<std::tuple<Case, Point>> {};

TEST_P(GestureTest, ChangesTheModelAsTheGestureSays) {
    const auto& [row, scroll] = GetParam();
    ASSERT_EQ(Describe(system_), kInitial);
    const bool pressedFunction =
        row.gestures[0].button == Button::kLeft &&
        gestures_.ObjectAt(row.gestures[0].press) != nullptr &&
        gestures_.ObjectAt(row.gestures[0].press)->IsKindOf(ObjKind::kFunction);

    const std::string initial = system_.document.PartitionState();
    bool reported = false;
    for (const Gesture& gesture : row.gestures) {
        reported = Run(gesture, scroll) || reported;
    }
    const std::string final = system_.document.PartitionState();

    EXPECT_EQ(Describe(system_), row.placement.empty() ? kInitial : row.placement);
    EXPECT_EQ(refreshes_, row.refreshes);
    EXPECT_EQ(changes_ > 0, row.changed);
    EXPECT_EQ(reported, row.changed);
    EXPECT_TRUE(surface_.Restored());
    // Only a dragged function shows feedback; shown at the press, moved twice, taken off.
    EXPECT_EQ(surface_.inversions.size(), pressedFunction ? 6U * row.gestures.size() : 0U);

    // Each change is an undo step with a name: undoing them all gives back the partition's
    // bytes, and redoing them all the changed ones.
    EXPECT_EQ(recorded_.size() > 0, row.changed);
    gestures_.Forget();
    for (auto change = recorded_.rbegin(); change != recorded_.rend(); ++change) {
        EXPECT_FALSE(change->description.empty());
        ASSERT_TRUE(system_.document.RestorePartitionState(change->before));
    }
    EXPECT_EQ(system_.document.PartitionState(), initial);
    for (const PartitionChange& change : recorded_) {
        ASSERT_TRUE(system_.document.RestorePartitionState(change.after));
    }
    EXPECT_EQ(system_.document.PartitionState(), final);
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Point{0, 0}, Point{30, 20})),
                         [](const ::testing::TestParamInfo<GestureTest::ParamType>& info) {
                             const Point scroll = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (scroll.x == 0 && scroll.y == 0 ? "" : "_Scrolled");
                         });

class GestureFeedbackTest : public GestureFixture, public ::testing::WithParamInterface<Point> {};

// The rectangle covers the function's box where the window shows it, then keeps its offset to
// the mouse.
TEST_P(GestureFeedbackTest, FollowsTheMouseFromTheBoxOnTheWindow) {
    const Point scroll = GetParam();
    const Rect box = system_.show->rect;
    auto onWindow = [&](int dx, int dy) {
        return Rect{box.left - scroll.x + dx, box.top - scroll.y + dy, box.right - scroll.x + dx,
                    box.bottom - scroll.y + dy};
    };
    const Point press = Minus(kShow, scroll);
    gestures_.LeftButtonDown(press, scroll);
    gestures_.MouseMove({press.x + 15, press.y + 7}, scroll);
    gestures_.MouseMove({press.x + 40, press.y - 3}, scroll);
    EXPECT_FALSE(surface_.Restored());
    gestures_.LeftButtonUp({press.x + 40, press.y - 3}, scroll);

    const std::vector<Rect> expected = {onWindow(0, 0),  onWindow(0, 0),   onWindow(15, 7),
                                        onWindow(15, 7), onWindow(40, -3), onWindow(40, -3)};
    EXPECT_EQ(surface_.inversions, expected);
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureFeedbackTest,
                         ::testing::Values(Point{0, 0}, Point{30, 20}),
                         [](const ::testing::TestParamInfo<Point>& info) {
                             const bool scrolled = info.param.x != 0 || info.param.y != 0;
                             return scrolled ? "Scrolled" : "Unscrolled";
                         });

using GestureSequenceTest = GestureFixture;

// A right click that redraws in the middle of a drag paints over the feedback: taking it off
// again at the release would leave an inverted rectangle behind.
TEST_F(GestureSequenceTest, RedrawDuringDragLeavesNoInvertedRectangle) {
    gestures_.LeftButtonDown(kShow, {});
    gestures_.RightButtonDown(kLinkDsp, {});
    EXPECT_TRUE(gestures_.RightButtonUp(kLinkDsp, {}));
    gestures_.MouseMove(kEmpty, {});  // no button counts as down any more
    EXPECT_TRUE(gestures_.LeftButtonUp(kEmpty, {}));

    EXPECT_EQ(surface_.inversions.size(), 1U);
    EXPECT_TRUE(surface_.Restored());
    EXPECT_EQ(Describe(system_),
              "{show:hw calc filter:hw(a1 b&3) ctl:nios{step} idle:nios{} dsp:hw} memory:no");
}

TEST_F(GestureSequenceTest, WithoutRootProjectNothingIsFound) {
    system_.document.memory.reset();
    system_.document.project.reset();
    gestures_.LeftButtonDown(kShow, {});
    EXPECT_FALSE(gestures_.LeftButtonUp(kEmpty, {}));
    gestures_.RightButtonDown(kLinkDsp, {});
    EXPECT_FALSE(gestures_.RightButtonUp(kLinkDsp, {}));
    EXPECT_EQ(refreshes_, 0);
    EXPECT_TRUE(surface_.inversions.empty());
}

TEST_F(GestureSequenceTest, HardwareDroppedOnProcessorHidesItsLineAndParameters) {
    gestures_.LeftButtonDown(kFilter, {});
    gestures_.LeftButtonUp(kRootBox, {});
    EXPECT_EQ(system_.filter->link.visible, 0);
    for (const CParameter* p : {system_.a, system_.b}) {
        EXPECT_EQ(p->visible, 0) << p->pname;
        EXPECT_EQ(p->link.visible, 0) << p->pname;
    }
}

// A slave without functions keeps an empty processor; dropped on the main processor it is plain
// software again and the empty processor goes.
TEST_F(GestureSequenceTest, EmptySlaveDroppedOnMainProcessorLosesItsProcessor) {
    gestures_.LeftButtonDown(kIdle, {});
    EXPECT_TRUE(gestures_.LeftButtonUp(kRootBox, {}));
    EXPECT_EQ(system_.idle->subproject, nullptr);
    EXPECT_EQ(Describe(system_),
              "{show calc filter:hw(a1 b&3) ctl:nios{step dsp:hw} idle} memory:no");
}

// Each undo step says what it undoes, as the Edit menu shows it.
TEST_F(GestureSequenceTest, ChangesAreNamedForTheEditMenu) {
    gestures_.LeftButtonDown(kShow, {});
    gestures_.LeftButtonUp(kEmpty, {});
    gestures_.LeftButtonDown(kIdle, {});
    gestures_.LeftButtonUp(kRootBox, {});
    gestures_.LeftButtonDown(kFilter, {});
    gestures_.LeftButtonUp(kFilter, {});
    gestures_.LeftButtonDown(kLinkB, {});
    gestures_.LeftButtonUp(kLinkB, {});
    gestures_.RightButtonDown(kLinkDsp, {});
    gestures_.RightButtonUp(kLinkDsp, {});
    std::vector<std::string> names;
    for (const PartitionChange& change : recorded_) {
        names.push_back(change.description);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Move show to hardware", "Move idle to the main processor",
                                        "Make filter a slave processor", "Make b's direction in",
                                        "Move dsp to the main column"}));
}

// The pressed object is forgotten at the release: a later release alone does nothing.
TEST_F(GestureSequenceTest, ReleaseWithoutPressDoesNothing) {
    gestures_.LeftButtonDown(kShow, {});
    gestures_.LeftButtonUp(kShow, {});
    EXPECT_FALSE(gestures_.LeftButtonUp(kEmpty, {}));
    EXPECT_EQ(Describe(system_), kInitial);
    EXPECT_EQ(refreshes_, 0);
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

using namespace small_system;

// What the C file says stands in the way keeps a function where it is, and says why; a function
// that uses file-scope variables goes where it is put, with a warning in the log.
class PlacementFromTheProgramTest : public testing::KestrovaTest {
  protected:
    bool Drag(Point from, Point to) {
        gestures_.LeftButtonDown(from, {});
        return gestures_.LeftButtonUp(to, {});
    }

    System system_;
    DiagramGestures gestures_{system_.document, {}};
};

TEST_F(PlacementFromTheProgramTest, WhatNoStubCarriesStaysWhereItIs) {
    system_.show->outside_obstacles = {"its parameter z is a structure"};
    system_.filter->slave_obstacles = {"its parameter b points to 16 elements"};
    EXPECT_FALSE(Drag(kShow, kEmpty));
    EXPECT_FALSE(Drag(kShow, kCtl));
    EXPECT_FALSE(Drag(kFilter, kFilter)) << "a click would make it a slave processor";
    EXPECT_TRUE(Drag(kFilter, kRootBox)) << "software needs nothing";
    EXPECT_EQ(Describe(system_),
              "{show calc filter(a1 b&3) ctl:nios{step dsp:hw} idle:nios{}} memory:no");
    const std::string show = "show cannot run outside its processor: its parameter z is a structure.";
    const std::string filter =
        "filter cannot run on a slave processor: its parameter b points to 16 elements.";
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{show, show, filter}));
    EXPECT_NE(LogText().find(filter + "\n"), std::string::npos);
}

TEST_F(PlacementFromTheProgramTest, FileVariablesAreAWarning) {
    system_.calc->file_variables = {"gain", "history"};
    system_.show->file_variables = {"history"};
    EXPECT_TRUE(Drag(kCalc, kEmpty));
    EXPECT_TRUE(Drag(kShow, kCtl));
    EXPECT_EQ(LogText(),
              "WARNING:  calc uses the file-scope variables gain, history, which it does not share "
              "with the rest of the program outside its processor\n"
              "WARNING:  show uses the file-scope variable history, which it does not share with "
              "the rest of the program outside its processor\n");
    EXPECT_TRUE(PromptTexts().empty());
}

}  // namespace
}  // namespace kestrova

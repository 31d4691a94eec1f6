// Drawing read back from the recorded calls of the fixed-metrics surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/model_builders.h"
#include "diagram/diagram.h"
#include "document/kestrova2_doc.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

using Kind = SurfaceCall::Kind;

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kGrey{130, 130, 130};

using testing::Function;
using testing::Parameter;

// One of each kind of box: the main processor with the software function show, the hardware
// block filter (a by value, b a pointer), the slave ctl running step, and the memory.
struct Diagram {
    Diagram() {
        document.project = std::make_unique<CProject>();
        document.memory = std::make_unique<CMemory>();
        root = document.project.get();
        root->projname = "root";
        show = Function(*root, "show", 0);
        filter = Function(*root, "filter", 1);
        a = Parameter(*filter, "a", 1, 0);
        b = Parameter(*filter, "b", 3, 1);
        ctl = Function(*root, "ctl", 1, 1);
        ctl->subproject = new CProject;
        Function(*ctl->subproject, "step", 0);
    }

    CKestrova2Doc document;
    CProject* root = nullptr;
    CFunction* show = nullptr;
    CFunction* filter = nullptr;
    CFunction* ctl = nullptr;
    CParameter* a = nullptr;
    CParameter* b = nullptr;
};

class DrawTest : public testing::KestrovaTest {
  protected:
    // Lays out, then records the drawing alone.
    void Paint() {
        LayoutDiagram(d_.document, surface_);
        surface_.ClearCalls();
        PaintDiagram(d_.document, surface_);
    }

    std::vector<SurfaceCall> Fills() const { return surface_.CallsOf(Kind::kFillRect); }

    // Position among all recorded calls of the fill of exactly this rectangle; -1 when none.
    int FillIndex(const Rect& rect) const {
        const auto& calls = surface_.Calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == Kind::kFillRect && calls[i].rect == rect) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool Wrote(const std::string& text, Point at) const {
        for (const SurfaceCall& call : surface_.CallsOf(Kind::kWriteText)) {
            if (call.text == text && call.points.front() == at) {
                return true;
            }
        }
        return false;
    }

    Diagram d_;
    FixedMetricsSurface surface_;
};

struct BoxCase {
    const char* name;
    Rect (*box)(const Diagram&);
    Color color;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

const BoxCase kBoxCases[] = {
    {"MainProcessor", [](const Diagram& d) { return d.root->rect; }, {255, 255, 0}},
    {"SoftwareFunction", [](const Diagram& d) { return d.show->rect; }, {150, 150, 255}},
    {"HardwareBlock", [](const Diagram& d) { return d.filter->rect; }, {100, 100, 255}},
    {"SlaveNios", [](const Diagram& d) { return d.ctl->rect; }, {200, 100, 255}},
    {"SlaveProcessor", [](const Diagram& d) { return d.ctl->subproject->rect; }, {255, 255, 0}},
    {"ParameterName", [](const Diagram& d) { return d.a->namerect; }, {255, 50, 50}},
    {"PointerMode", [](const Diagram& d) { return d.b->moderect; }, {0, 255, 0}},
    {"MemoryNotShared", [](const Diagram& d) { return d.document.memory->rect; }, {255, 0, 0}},
};

class BoxColourTest : public DrawTest, public ::testing::WithParamInterface<BoxCase> {};

// Every box comes with its shadow: the strip below and the strip to the right, then the box.
TEST_P(BoxColourTest, ShadowedBoxInItsColour) {
    Paint();
    const Rect r = GetParam().box(d_);
    const int at = FillIndex(r);
    ASSERT_GE(at, 2);
    const auto& calls = surface_.Calls();
    EXPECT_EQ(calls[at].color, GetParam().color);
    EXPECT_EQ(calls[at - 2].rect, (Rect{r.left + 5, r.bottom, r.right + 5, r.bottom + 5}));
    EXPECT_EQ(calls[at - 1].rect, (Rect{r.right, r.top + 5, r.right + 5, r.bottom + 5}));
    EXPECT_EQ(calls[at - 2].color, kGrey);
    EXPECT_EQ(calls[at - 1].color, kGrey);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxColourTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What is inside a box must come after it, or the box would paint over it.
TEST_F(DrawTest, ContainersBeforeWhatTheyHold) {
    Paint();
    EXPECT_LT(FillIndex(d_.root->rect), FillIndex(d_.show->rect));
    EXPECT_LT(FillIndex(d_.ctl->rect), FillIndex(d_.ctl->subproject->rect));
    EXPECT_LT(FillIndex(d_.ctl->subproject->rect), FillIndex(d_.ctl->subproject->functions->rect));
    EXPECT_LT(FillIndex(d_.b->namerect), FillIndex(d_.b->moderect));
}

TEST_F(DrawTest, TextsAndRuleOfEachBox) {
    Paint();
    const Rect& f = d_.filter->rect;
    const Rect& c = d_.ctl->rect;
    EXPECT_TRUE(Wrote("main processor", {d_.root->rect.left + 2, d_.root->rect.top}));
    EXPECT_TRUE(Wrote("show", {d_.show->rect.left + 2, d_.show->rect.top}));
    EXPECT_TRUE(Wrote("hardware", {f.left + 2, f.top}));
    EXPECT_TRUE(Wrote("filter", {f.left + 2, f.top + 21}));
    EXPECT_TRUE(Wrote("slave nios", {c.left + 2, c.top}));
    EXPECT_TRUE(Wrote("ctl", {c.left + 2, c.top + 21}));
    EXPECT_TRUE(Wrote("a", {d_.a->namerect.left + 2, d_.a->namerect.top}));
    EXPECT_TRUE(Wrote(":value", {d_.a->moderect.left + 2, d_.a->moderect.top}));
    EXPECT_TRUE(Wrote(":reference", {d_.b->moderect.left + 2, d_.b->moderect.top}));
    // Only the main processor is labelled; a slave's processor lists its functions alone.
    EXPECT_EQ(std::count_if(surface_.Calls().begin(), surface_.Calls().end(),
                            [](const SurfaceCall& call) {
                                return call.text == "main processor" &&
                                       call.kind == Kind::kWriteText;
                            }),
              1);

    const std::vector<SurfaceCall> lines = surface_.CallsOf(Kind::kLines);
    const auto rule = [&](const Rect& r) {
        return std::any_of(lines.begin(), lines.end(), [&](const SurfaceCall& call) {
            return call.penWidth == 1 &&
                   call.points == std::vector<Point>{{r.left, r.top + 18}, {r.right, r.top + 18}};
        });
    };
    EXPECT_TRUE(rule(f));
    EXPECT_TRUE(rule(c));
}

// A co-simulation's profile is a line of its own under the name, inside a box grown to hold it,
// clear of the parameters' links.
TEST_F(DrawTest, ProfileUnderTheNameInsideTheBox) {
    LayoutDiagram(d_.document, surface_);
    const Rect plain = d_.filter->rect;
    const std::string profile = "1234 calls, 2-14 cycles";
    d_.filter->profile = profile;
    Paint();
    const Rect& f = d_.filter->rect;
    const Size text = surface_.MeasureText(profile);
    EXPECT_TRUE(Wrote(profile, {f.left + 2, f.top + 21 + surface_.MeasureText("filter").height}));
    EXPECT_GE(f.right - f.left, text.width);
    EXPECT_EQ(f.bottom - f.top, plain.bottom - plain.top + text.height);
    EXPECT_GE(d_.a->namerect.left, f.right) << "the parameters stay right of the box";
}

TEST_F(DrawTest, ValueParameterHasNoModeBox) {
    Paint();
    EXPECT_EQ(FillIndex(d_.a->moderect), -1);
}

TEST_F(DrawTest, LinesAreBlackAndHeadsWhite) {
    Paint();
    for (const SurfaceCall& call : surface_.CallsOf(Kind::kLines)) {
        EXPECT_EQ(call.color, kBlack);
    }
    for (const SurfaceCall& call : surface_.CallsOf(Kind::kFilledPolygon)) {
        EXPECT_EQ(call.color, kWhite);
    }
    // The function lines are thick, the parameter lines thin.
    const std::vector<SurfaceCall> lines = surface_.CallsOf(Kind::kLines);
    const auto width = [&](const CLink& link) {
        for (const SurfaceCall& call : lines) {
            if (call.points == link.Corners()) {
                return call.penWidth;
            }
        }
        return 0;
    };
    EXPECT_EQ(width(d_.filter->link), 3);
    EXPECT_EQ(width(d_.ctl->link), 3);
    EXPECT_EQ(width(d_.a->link), 1);
}

// Software runs inside its processor: a function going back there leaves its parameters and line
// visible until the next change hides them, and still none of it may be drawn.
TEST_F(DrawTest, SoftwareDrawsNeitherLineNorParameters) {
    Parameter(*d_.show, "k", 1, 0)->visible = 1;
    d_.show->link.visible = 1;
    d_.show->link.start = {1, 1};
    d_.show->link.end = {9, 9};
    Paint();
    EXPECT_FALSE(std::any_of(surface_.Calls().begin(), surface_.Calls().end(),
                             [](const SurfaceCall& call) { return call.text == "k"; }));
    for (const SurfaceCall& call : surface_.CallsOf(Kind::kLines)) {
        EXPECT_NE(call.points.front(), (Point{1, 1}));
    }
}

TEST_F(DrawTest, HiddenRootDrawsOnlyTheMemory) {
    LayoutDiagram(d_.document, surface_);
    d_.root->visible = 0;
    surface_.ClearCalls();
    PaintDiagram(d_.document, surface_);
    const std::vector<SurfaceCall> fills = Fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills.back().rect, d_.document.memory->rect);
    EXPECT_TRUE(surface_.CallsOf(Kind::kLines).empty());
}

struct ArrowCase {
    const char* name;
    int dir;
    std::vector<std::vector<Point>> heads;  // in drawing order
};

void PrintTo(const ArrowCase& c, std::ostream* out) { *out << c.name; }

// A line from (100, 50) turning at x 120 to (150, 70).
const ArrowCase kArrowCases[] = {
    {"None", 0, {}},
    {"AtStart", 1, {{{105, 45}, {105, 55}, {100, 50}}}},
    {"AtEnd", 2, {{{145, 65}, {145, 75}, {150, 70}}}},
    {"BothEnds", 3, {{{145, 65}, {145, 75}, {150, 70}}, {{105, 45}, {105, 55}, {100, 50}}}},
};

class ArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowTest, HeadsByDirection) {
    CLink link(1);
    link.visible = 1;
    link.start = {100, 50};
    link.middlex = 120;
    link.end = {150, 70};
    link.dir = GetParam().dir;
    FixedMetricsSurface surface;
    link.Draw(surface, 2);

    const std::vector<SurfaceCall> lines = surface.CallsOf(Kind::kLines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{100, 50}, {120, 50}, {120, 70}, {150, 70}}));
    std::vector<std::vector<Point>> heads;
    for (const SurfaceCall& call : surface.CallsOf(Kind::kFilledPolygon)) {
        heads.push_back(call.points);
    }
    EXPECT_EQ(heads, GetParam().heads);
}

INSTANTIATE_TEST_SUITE_P(Links, ArrowTest, ::testing::ValuesIn(kArrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkDrawTest, HiddenLinkDrawsNothing) {
    CLink link(3);
    link.dir = 3;
    link.start = {100, 50};
    link.end = {150, 70};
    FixedMetricsSurface surface;
    link.Draw(surface, 2);
    EXPECT_TRUE(surface.Calls().empty());
}

struct MemoryCase {
    int shared;
    Color color;
    const char* answer;
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << "shared " << c.shared; }

class MemoryDrawTest : public ::testing::TestWithParam<MemoryCase> {};

// The memory is drawn whatever its visible flag says.
TEST_P(MemoryDrawTest, ColourAndTextsByShared) {
    CMemory memory;
    memory.visible = 0;
    memory.shared = GetParam().shared;
    memory.rect = {20, 116, 72, 164};
    FixedMetricsSurface surface;
    memory.Draw(surface, 2);

    const std::vector<SurfaceCall> fills = surface.CallsOf(Kind::kFillRect);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[2].color, GetParam().color);
    std::vector<std::pair<std::string, Point>> texts;
    for (const SurfaceCall& call : surface.CallsOf(Kind::kWriteText)) {
        texts.emplace_back(call.text, call.points.front());
    }
    EXPECT_EQ(texts,
              (std::vector<std::pair<std::string, Point>>{
                  {"shared", {22, 116}}, {"memory", {22, 132}}, {GetParam().answer, {22, 148}}}));
}

INSTANTIATE_TEST_SUITE_P(Memory, MemoryDrawTest,
                         ::testing::Values(MemoryCase{0, {255, 0, 0}, "no"},
                                           MemoryCase{1, {0, 255, 0}, "yes"}),
                         [](const auto& info) {
                             return info.param.shared ? "Shared" : "NotShared";
                         });

}  // namespace
}  // namespace kestrova

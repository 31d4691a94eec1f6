/*
 * Checks which points count as hits on segments, links, projects, functions and parameters, using
 * model objects built in memory without a window. The SegmentTest cases fix the tolerance of
 * IsNearSegment; the other tests set end points or rectangles by hand and ask HitTest, which
 * answers 1 for a hit and 0 for a miss. Where one shape lies inside another, the outer one must
 * answer 0.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "model_fixtures.h"

namespace kestrova {
namespace {

// The name becomes part of the test's name, so it has to be unique and free of spaces.
struct SegmentCase {
    const char* name;
    Point a, b, p;
    bool near;
};

class SegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTest, NearWithinFiveUnits) {
    const SegmentCase& c = GetParam();
    EXPECT_EQ(IsNearSegment(c.a, c.b, c.p), c.near);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentTest,
    ::testing::Values(SegmentCase{"FiveAway", {0, 0}, {100, 0}, {50, 5}, true},
                      SegmentCase{"SixAway", {0, 0}, {100, 0}, {50, 6}, false},
                      SegmentCase{"BeyondTheEnd", {0, 0}, {100, 0}, {103, 0}, false},
                      SegmentCase{"BeforeTheStart", {0, 0}, {100, 0}, {-1, 0}, false},
                      SegmentCase{"ZeroLength", {5, 5}, {5, 5}, {5, 5}, false},
                      // error (3.5, -3.5) truncates toward zero to (3, -3): 18 is near
                      SegmentCase{"DiagonalTruncates", {0, 0}, {100, 100}, {54, 47}, true},
                      SegmentCase{"Vertical", {10, 0}, {10, 40}, {5, 20}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkHitTest, FollowsEverySegmentWhenVisible) {
    CLink link;
    link.start = {0, 0};
    // The path bends at x = 50: (0, 0) to (50, 0), down to (50, 80), then across to (100, 80).
    link.middlex = 50;
    link.end = {100, 80};
    EXPECT_EQ(link.HitTest(25, 0), 0);  // invisible
    link.visible = 1;
    EXPECT_EQ(link.HitTest(25, 0), 1);
    EXPECT_EQ(link.HitTest(50, 40), 1);
    EXPECT_EQ(link.HitTest(75, 80), 1);
    EXPECT_EQ(link.HitTest(25, 40), 0);
    link.middlex = 0;  // vertical first, then across
    EXPECT_EQ(link.HitTest(0, 40), 1);
    EXPECT_EQ(link.HitTest(50, 80), 1);
    EXPECT_EQ(link.HitTest(50, 40), 0);
}

TEST(ProjectHitTest, AFunctionInsideWinsOverItsProject) {
    CProject project;
    project.rect = {0, 0, 200, 200};
    CFunction* f = testing::AddFunctionNamed(project, "f");
    f->rect = {10, 10, 50, 50};
    EXPECT_EQ(project.HitTest(20, 20), 0);
    EXPECT_EQ(f->HitTest(20, 20), 1);
    EXPECT_EQ(project.HitTest(100, 100), 1);
}

TEST(FunctionHitTest, SubsystemLeavesItsProcessorBoxToTheSubproject) {
    CProject root;
    CFunction* slave = testing::AddFunctionNamed(root, "slave");
    slave->hardware = slave->onnios = 1;
    // The drop gives the function its subproject, whose rectangle is set below.
    slave->DropOnto(testing::AddFunctionNamed(root, "g"));
    slave->rect = {0, 0, 100, 100};
    slave->subproject->rect = {10, 10, 50, 50};
    // (20, 20) lies in both rectangles, (80, 80) only in the outer one.
    EXPECT_EQ(slave->HitTest(20, 20), 0);
    EXPECT_EQ(slave->HitTest(80, 80), 1);
}

TEST(ParameterHitTest, OnlyWhenVisible) {
    CParameter p;
    p.namerect = {0, 0, 10, 10};
    EXPECT_EQ(p.HitTest(1, 1), 0);
    p.visible = 1;
    EXPECT_EQ(p.HitTest(1, 1), 1);
}

}  // namespace
}  // namespace kestrova

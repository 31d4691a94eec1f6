// Named values built by hand, and what templates read of such a tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

TEST(ParamNodes, PairsWriteDecimal) {
    std::unique_ptr<ParamNode> tree;
    MakeIntPair("b", -12, MakePair("a", "x y", tree));
    EXPECT_EQ(DescribeTree(tree.get()), "a = x y\nb = -12\n");
}

TEST(ParamNodes, NumbersSetOneAfterAnotherAreWrittenInDecimal) {
    // Counting up is done on the digits in place; any other change writes them anew.
    ParamNode node;
    for (const int32_t value : {-12, -1, 0, 1, 9, 10, 99, 100, 5, 1099, 1100, 7, 6, INT32_MAX - 1,
                                INT32_MAX, INT32_MIN}) {
        SetNumber(node, value);
        EXPECT_EQ(node.text, std::to_string(value));
        EXPECT_EQ(node.number, value);
    }
    for (int32_t value = -3; value <= 10001; ++value) {
        SetNumber(node, value);
        ASSERT_EQ(node.text, std::to_string(value));
    }
}

TEST(ParamNodes, TemplatesReadTheTree) {
    std::unique_ptr<ParamNode> tree = TreeFromText(
        "project\n  projname = ctl\n  function\n    fname = step\nproject\n  projname = root\n"
        "vhdl_dir = /x/\n");
    EXPECT_EQ(Expand("%{forall project%}%{projname%}:%{forall function%}%{fname%}%{endforall%};"
                     "%{endforall%}%{vhdl_dir%}",
                     tree.get(), true)
                  .output,
              "ctl:step;root:;/x/");
}

}  // namespace
}  // namespace kestrova::testing

// Named values built by hand, and what templates read of such a tree.
#include <gtest/gtest.h>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

TEST(ParamNodes, PairsWriteDecimal) {
    std::unique_ptr<ParamNode> tree;
    MakeIntPair("b", -12, MakePair("a", "x y", tree));
    EXPECT_EQ(DescribeTree(tree.get()), "a = x y\nb = -12\n");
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

// The built-in functions.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

// Runs built-in functions through a complete template expansion, so that parsing, argument
// evaluation and output are exercised together. CallTable takes one row of kCalls per test,
// expands it against a tree parsed from kTree, and compares the error text and the output exactly.
// Random values have no fixed output, so a separate test draws many of them and checks their
// bounds.
struct CallCase {
    const char* name;
    const char* templateText;
    const char* output;
};

class CallTable : public ::testing::TestWithParam<CallCase> {};

// fname and other hold the same text under different names, which shows that \strcmp compares
// values.
const char* const kTree =
    "fname = fir\n"
    "other = fir\n"
    "third = mul\n"
    "v = 5\n";

TEST_P(CallTable, Writes) {
    const CallCase& c = GetParam();
    std::unique_ptr<ParamNode> tree = TreeFromText(kTree);
    const RunResult result = Expand(c.templateText, tree.get());
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.output, c.output);
}

// \size gives the smallest n for which 2^n reaches the argument, and 0 for arguments up to 1: 16
// gives 4, 17 gives 5. \tobinary keeps the low digits, so 5 (101) at width 2 is 01, and it writes
// the magnitude of a negative value: -3 gives 0011, not 1101.
const CallCase kCalls[] = {
    {"SizeOfOne", "{\\size(1)}", "0"},
    {"SizeOfZero", "{\\size(0)}", "0"},
    {"SizeOfNegative", "{\\size(0 - 5)}", "0"},
    {"SizeOfTwo", "{\\size(2)}", "1"},
    {"SizeOfThreeAndFour", "{\\size(3)}{\\size(4)}", "22"},
    {"SizeOfSixteen", "{\\size(16)}", "4"},
    {"SizeOfSeventeen", "{\\size(17)}", "5"},
    {"SizeOfTwoToThirty", "{\\size(1073741824)}", "30"},
    {"SizeAboveTwoToThirty", "{\\size(1073741825)}", "31"},
    {"SizeIgnoresFurtherArguments", "{\\size(8, 1000)}", "3"},
    {"SizeInExpression", "{\\size(v) + 1}", "4"},
    {"StrcmpEqualValues", "{\\strcmp(fname, other)}", "1"},
    {"StrcmpDifferentValues", "{\\strcmp(fname, third)}", "0"},
    {"StrcmpWithString", "{if \\strcmp(fname, \\string(fir))}yes{endif}", "yes"},
    {"StrcmpStringFirst", "{\\strcmp(\\string(mul), third)}", "1"},
    {"StrcmpTwoStrings", "{\\strcmp(\\string(a), \\string(b))}", "0"},
    {"OneHotOfOne", "{\\toonehot(1, 4)}", "0001"},
    {"OneHotOfTwo", "{\\toonehot(2, 4)}", "0010"},
    {"OneHotOfFour", "{\\toonehot(4, 4)}", "1000"},
    {"OneHotOfZero", "{\\toonehot(0, 4)}", "0000"},
    {"OneHotOfNothing", "{\\toonehot(0, 0)}", ""},
    {"BinaryOfFive", "{\\tobinary(5, 4)}", "0101"},
    {"BinaryCutToWidth", "{\\tobinary(5, 2)}", "01"},
    {"BinaryOfNegative", "{\\tobinary(0 - 3, 4)}", "0011"},
    {"BinaryOfWidthZero", "{\\tobinary(5, 0)}", ""},
    {"BinaryOfValue", "{\\tobinary(v, 3)}", "101"},
    {"RandomOfEqualBounds", "{\\random(5, 5)}", "0"},
};

INSTANTIATE_TEST_SUITE_P(Template, CallTable, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateBuiltins, RandomLiesFromZeroToTheSpan) {
    const RunResult result =
        Expand("{for i = 1 to 2000}{\\random(100, 110)},{endfor}");
    ASSERT_EQ(result.status, 1);
    std::istringstream values(result.output);
    std::string value;
    std::set<int> seen;
    // No empty piece follows the last comma, so std::stoi gets a number each time.
    while (std::getline(values, value, ',')) {
        const int v = std::stoi(value);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 10);
        seen.insert(v);
    }
    // r * 10 / 32767 truncated: 0 to 9 come up, 10 only for r = 32767.
    EXPECT_GE(seen.size(), 10u);
}

}  // namespace
}  // namespace kestrova::testing

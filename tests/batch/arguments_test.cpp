/*
 * Checks that flags, option values and the single file are taken out of a command line one after
 * another, and which message each kind of bad line gives.
 */
#include <gtest/gtest.h>

#include "batch/arguments.h"

namespace kestrova::batch {
namespace {

TEST(Arguments, OptionsAnywhereAndOneFile) {
    Arguments arguments({"a.kpr", "--save", "b.kpr", "--print"});
    EXPECT_TRUE(arguments.TakeFlag("--print"));
    // A flag is used up when taken, so asking again gives false.
    EXPECT_FALSE(arguments.TakeFlag("--print"));
    EXPECT_EQ(arguments.TakeValue("--save"), "b.kpr");
    // With b.kpr already taken as the value of --save, a.kpr is the only file left.
    EXPECT_EQ(arguments.TakeFile(), "a.kpr");
    EXPECT_FALSE(arguments.Failed());
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;
};

class ArgumentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ArgumentErrorTest, SaysWhatIsWrong) {
    Arguments arguments(GetParam().arguments);
    // The value itself is ignored. In ValueMissing this call meets the error, and TakeFile then
    // returns nothing although a.kpr is there.
    arguments.TakeValue("--save");
    EXPECT_EQ(arguments.TakeFile(), std::nullopt);
    EXPECT_EQ(arguments.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentErrorTest,
    ::testing::Values(ErrorCase{"ValueMissing", {"a.kpr", "--save"}, "--save needs a value"},
                      ErrorCase{"UnknownOption", {"--x", "a.kpr"}, "unknown option --x"},
                      ErrorCase{"NoFile", {}, "no file given"},
                      ErrorCase{"TwoFiles", {"a.kpr", "b.kpr"},
                                "only one file can be given, not also b.kpr"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova::batch

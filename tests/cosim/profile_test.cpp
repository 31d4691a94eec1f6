// The profile that the co-simulation's programs leave: read back, and put on the boxes.
#include <gtest/gtest.h>

#include "cosim/cosim.h"
#include "support/model_builders.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

TEST(CosimProfile, ReadsWhatTheProgramsWrite) {
    CosimProfile profile;
    ASSERT_TRUE(ParseProfileLines("processor root 483 451\n"
                                  "function filter 16 2 2 3 33 40\n"
                                  "function ctl 16 14 14 14 224 300\n",
                                  profile));
    ASSERT_EQ(profile.processors.size(), 1u);
    // The second number on a processor line is the time spent waiting: 451 of 483 cycles.
    EXPECT_EQ(profile.processors[0].waiting, 451u);
    ASSERT_EQ(profile.functions.size(), 2u);
    // The function lines carry no processor name; they belong to the processor line above them.
    EXPECT_EQ(profile.functions[0].processor, "root");
    // The fewest and the most cycles of a call are shown as a range, here 2 and 3; when they are
    // equal, as the 14 of ctl, one number stands alone.
    EXPECT_EQ(ProfileSummary(profile.functions[0]), "16 calls, 2-3 cycles");
    EXPECT_EQ(ProfileSummary(profile.functions[1]), "16 calls, 14 cycles");
    // In turn: too few numbers, an unknown first word, and a text where a number belongs.
    for (const char* broken : {"function filter 16 2\n", "cycles 3\n", "processor root x 1\n"}) {
        CosimProfile ignored;
        EXPECT_FALSE(ParseProfileLines(broken, ignored)) << broken;
    }
}

TEST(CosimProfile, ShowsOnTheFunctionsAtEveryDepth) {
    ScratchDirectory folder;
    CProject root;
    root.dir = folder.Path();
    CFunction* filter = Function(root, "filter", 1);
    CFunction* ctl = Function(root, "ctl", 1, 1);
    CFunction* report = Function(root, "report", 0);
    // The slave's functions live in a project of their own, whose profile is read from a separate
    // file named after projname.
    ctl->subproject = new CProject;
    ctl->subproject->projname = "ctl";
    CFunction* step = Function(*ctl->subproject, "step", 1);
    // An old text that must be cleared, since report appears in neither profile file.
    report->profile = "left from before";
    folder.Write("cosim_dir/root.profile",
                 "processor root 483 451\nfunction filter 16 2 2 2 32 40\n"
                 "function ctl 16 14 14 14 224 300\n");
    folder.Write("cosim_dir/ctl.profile", "processor ctl 482 128\nfunction step 16 2 2 2 32 50\n");
    NoteCosimProfile(root);
    EXPECT_EQ(filter->profile, "16 calls, 2 cycles");
    EXPECT_EQ(ctl->profile, "16 calls, 14 cycles");
    EXPECT_EQ(step->profile, "16 calls, 2 cycles");
    EXPECT_EQ(report->profile, "") << "a function that was not called shows nothing";
    // The table is made from the folder's files and not from the boxes, and must include the
    // slave's processor too.
    const std::string table = FormatCosimProfile(*ReadCosimProfile(CosimFolder(root)));
    EXPECT_NE(table.find("processor ctl: 482 cycles, 128 of them waiting"), std::string::npos)
        << table;
}

}  // namespace
}  // namespace kestrova::testing

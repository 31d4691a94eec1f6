#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/later_release.h"
#include "core/output_file.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

const std::string kLarge(LaterRelease::kLargeFile, 'x');

TEST(LaterRelease, HoldsOnlyALargeRegularFileWithOneName) {
    testing::ScratchDirectory scratch;
    if (!HoldsOnFileSystemOf(scratch.File(""))) {
        GTEST_SKIP() << "the scratch folder is on a file system whose files are not held";
    }
    const std::string large = scratch.Write("large", kLarge);
    const std::string small = scratch.Write("small", kLarge.substr(1));
    const std::string linked = scratch.Write("linked", kLarge);
    ASSERT_EQ(::link(linked.c_str(), scratch.File("second name").c_str()), 0);
    ASSERT_EQ(::symlink(large.c_str(), scratch.File("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(scratch.File("pipe").c_str(), 0600), 0);  // must not block
    const struct {
        std::string path;
        bool held;
    } cases[] = {
        {large, true},
        {small, false},
        {linked, false},  // replacing it frees nothing
        {scratch.File("link"), false},
        {scratch.File("pipe"), false},
        {scratch.File(""), false},
        {scratch.File("missing"), false},
    };
    for (const auto& c : cases) {
        const LaterRelease hold(c.path);
        EXPECT_EQ(hold.Holds(), c.held) << c.path;
    }
    WaitForLaterReleases();
}

// The file the new backup replaces is held across the rename and let go afterwards: the outputs
// are what they would be without it.
TEST(LaterRelease, LargeOutputsKeepTheirBackupRule) {
    testing::ScratchDirectory scratch;
    const std::string path = scratch.File("rom.vhd");
    for (const char last : {'1', '2', '3'}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(path));
        out.Write(kLarge);
        out.Write(std::string(1, last));
        ASSERT_TRUE(out.Close());
    }
    WaitForLaterReleases();
    EXPECT_EQ(testing::ReadFile(path), kLarge + "3");
    EXPECT_EQ(testing::ReadFile(path + "_old"), kLarge + "2");
}

}  // namespace
}  // namespace kestrova

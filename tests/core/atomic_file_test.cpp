#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

size_t EntryCount(const std::string& directory) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

TEST(WriteFileAtomically, ReplacesTheTargetAndKeepsItsMode) {
    testing::ScratchDirectory scratch;
    const std::string target = scratch.Write("p.kpr", "old");
    ::chmod(target.c_str(), 0640);
    EXPECT_EQ(WriteFileAtomically(target, "new"), WriteResult::kOk);
    EXPECT_EQ(testing::ReadFile(target), "new");
    struct stat status {};
    ::stat(target.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(scratch.Path()), 1u);  // no temporary left behind
}

TEST(WriteFileAtomically, MissingDirectoryCannotBeCreated) {
    testing::ScratchDirectory scratch;
    EXPECT_EQ(WriteFileAtomically(scratch.Path() + "no/p.kpr", "x"), WriteResult::kCannotCreate);
}

TEST(WriteFileAtomically, FailedRenameLeavesTheTargetAndNoTemporary) {
    testing::ScratchDirectory scratch;
    std::filesystem::create_directories(scratch.Path() + "p.kpr/inside");
    EXPECT_EQ(WriteFileAtomically(scratch.Path() + "p.kpr", "x"), WriteResult::kCannotWrite);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() + "p.kpr/inside"));
    EXPECT_EQ(EntryCount(scratch.Path()), 1u);
}

}  // namespace
}  // namespace kestrova

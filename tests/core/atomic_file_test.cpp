/*
 * Runs WriteFileAtomically against real files, links, folders and devices and checks what is left
 * on disk. Each test compares the returned WriteResult, and most then read the target back through
 * its contents, mode bits or type. Counting the folder's entries shows whether a temporary was
 * left beside the target. Where a refusal depends on permission bits, the call goes through
 * RunUnprivileged, because root passes such checks.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

// Counts direct entries only: a subfolder counts as one, and "." and ".." are not listed.
size_t EntryCount(const std::string& directory) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

// lstat reports a link itself instead of what it points to. If the call fails, the zeroed struct
// gives 0, which matches no file type.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode;
}

TEST(WriteFileAtomically, ReplacesTheTargetAndKeepsItsPermissionBits) {
    testing::ScratchDirectory scratch;
    // The three modes differ in their group and other bits, so a replacement created with one
    // fixed mode would fail at least one pass.
    for (const mode_t mode : {0600, 0640, 0755}) {
        const std::string target = scratch.Write("p.kpr", "old");
        ::chmod(target.c_str(), mode);
        EXPECT_EQ(WriteFileAtomically(target, "new"), WriteResult::kOk);
        EXPECT_EQ(testing::ReadFile(target), "new");
        EXPECT_EQ(ModeOf(target) & 07777, mode);
        EXPECT_EQ(EntryCount(scratch.Path()), 1u);  // no temporary left behind
    }
}

TEST(WriteFileAtomically, SavesThroughASymbolicLink) {
    testing::ScratchDirectory scratch;
    const std::string real = scratch.Write("real/p.kpr", "old");
    const std::string link = scratch.File("link.kpr");
    // The link text is relative, so it resolves from the link's own folder and not from the
    // working directory.
    std::filesystem::create_symlink("real/p.kpr", link);
    EXPECT_EQ(WriteFileAtomically(link, "new"), WriteResult::kOk);
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(testing::ReadFile(real), "new");
    // A dangling link names the file to create.
    std::filesystem::create_symlink(scratch.File("real/q.kpr"), scratch.File("dangling.kpr"));
    EXPECT_EQ(WriteFileAtomically(scratch.File("dangling.kpr"), "q"), WriteResult::kOk);
    EXPECT_EQ(testing::ReadFile(scratch.File("real/q.kpr")), "q");
}

TEST(WriteFileAtomically, NameNearTheSystemLimitGetsATemporary) {
    testing::ScratchDirectory scratch;
    // 245 + 4 gives a name of 249 bytes. With the usual limit of 255, a temporary named by adding
    // more than six bytes to it could not be created.
    const std::string target = scratch.File(std::string(245, 'n') + ".kpr");
    EXPECT_EQ(WriteFileAtomically(target, "x"), WriteResult::kOk);
    EXPECT_EQ(testing::ReadFile(target), "x");
}

TEST(WriteFileAtomically, WhatAPlainOpenRefusesCannotBeCreated) {
    testing::ScratchDirectory scratch;
    EXPECT_EQ(WriteFileAtomically(scratch.Path() + "no/p.kpr", "x"), WriteResult::kCannotCreate);
    // The nested folder keeps p.kpr from being empty, so its survival shows that nothing was
    // removed to make room.
    std::filesystem::create_directories(scratch.Path() + "p.kpr/inside");
    EXPECT_EQ(WriteFileAtomically(scratch.Path() + "p.kpr", "x"), WriteResult::kCannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() + "p.kpr/inside"));

    const std::string readOnly = scratch.Write("ro.kpr", "old");
    ::chmod(readOnly.c_str(), 0444);
    const int result = testing::RunUnprivileged({scratch.Path(), readOnly}, [&] {
        return static_cast<int>(WriteFileAtomically(readOnly, "new"));
    });
    EXPECT_EQ(result, static_cast<int>(WriteResult::kCannotCreate));
    EXPECT_EQ(testing::ReadFile(readOnly), "old");
    // The two entries are the folder p.kpr and ro.kpr; a temporary would be a third.
    EXPECT_EQ(EntryCount(scratch.Path()), 2u);
}

TEST(WriteFileAtomically, WritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
    testing::ScratchDirectory scratch;
    const std::string folder = scratch.Path() + "locked/";
    const std::string target = scratch.Write("locked/p.kpr", "a longer old text");
    ::chmod(target.c_str(), 0640);
    ::chmod(folder.c_str(), 0555);
    // The old text has 17 characters. Writing the 5 of "short" without truncating would leave 12
    // old ones behind it; the second text then has to grow the file.
    for (const std::string text : {"short", "a text longer than the old one was"}) {
        const int result = testing::RunUnprivileged({scratch.Path(), folder, target}, [&] {
            return static_cast<int>(WriteFileAtomically(target, text));
        });
        EXPECT_EQ(result, static_cast<int>(WriteResult::kOk));
        EXPECT_EQ(testing::ReadFile(target), text);
    }
    EXPECT_EQ(ModeOf(target) & 07777, 0640u);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(WriteFileAtomically, DevicesAreWrittenThrough) {
    // Renaming a temporary over the device would turn it into a regular file, which the type check
    // would show.
    EXPECT_EQ(WriteFileAtomically("/dev/null", "x"), WriteResult::kOk);
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
    // /dev/full opens normally and fails each write with "no space", hence kCannotWrite and not
    // kCannotCreate.
    EXPECT_EQ(WriteFileAtomically("/dev/full", "x"), WriteResult::kCannotWrite);
}

}  // namespace
}  // namespace kestrova

// The project's outputs: written whole, never through a link or outside the project, never over a
// read-only file, left alone when unchanged, the previous version kept when asked.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

// Sorted because the listing order is not fixed. Names that begin with a dot are listed too, so a
// leftover temporary makes a comparison fail.
std::vector<std::string> Entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Uses two separate folders: project_ is the one named in the options, and outside_ holds files
// that a write must leave alone.
class ProjectOutputTest : public ::testing::Test {
  protected:
    OutputOptions Options(bool backup = false) const {
        OutputOptions options;
        options.projectFolder = project_.Path();
        options.keepBackup = backup;
        return options;
    }

    testing::ScratchDirectory project_;
    testing::ScratchDirectory outside_;
};

TEST_F(ProjectOutputTest, ReplacesWholeAndKeepsOneGenerationBack) {
    const std::string path = project_.Write("out.vhd", "first");
    EXPECT_EQ(WriteOutputFile(path, "second", Options(true)).status, OutputResult::kWritten);
    // This write moves "second" into the backup and drops "first", which the write before had put
    // there.
    EXPECT_EQ(WriteOutputFile(path, "third", Options(true)).status, OutputResult::kWritten);
    EXPECT_EQ(testing::ReadFile(path), "third");
    EXPECT_EQ(testing::ReadFile(path + "_old"), "second");
    EXPECT_EQ(Entries(project_.Path()), (std::vector<std::string>{"out.vhd", "out.vhd_old"}));
}

// A run killed between the backup's rename and the output's leaves both names on one file; the
// next write must leave no temporary behind (rename between two names of one file does nothing).
TEST_F(ProjectOutputTest, BackupThatIsTheFileItselfLeavesNoTemporary) {
    const std::string path = project_.Write("out.vhd", "killed run's old");
    std::filesystem::create_hard_link(path, path + "_old");
    EXPECT_TRUE(WriteOutputFile(path, "new", Options(true)).Ok());
    EXPECT_EQ(testing::ReadFile(path), "new");
    // Both names shared one file, so the output must be replaced and not rewritten in place;
    // otherwise the backup would now read "new" as well.
    EXPECT_EQ(testing::ReadFile(path + "_old"), "killed run's old");
    EXPECT_EQ(Entries(project_.Path()), (std::vector<std::string>{"out.vhd", "out.vhd_old"}));
}

TEST_F(ProjectOutputTest, UnchangedOutputIsLeftAsItIs) {
    const std::string path = project_.Write("out.vhd", "same");
    const auto before = std::filesystem::last_write_time(path);
    EXPECT_EQ(WriteOutputFile(path, "same", Options(true)).status, OutputResult::kUnchanged);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    // No backup is made although one was asked for: a copy equal to the current file would push
    // out an older version that differs.
    EXPECT_FALSE(std::filesystem::exists(path + "_old"));
}

TEST_F(ProjectOutputTest, LinkInTheWayIsReplacedNotWrittenThrough) {
    const std::string target = outside_.Write("user.c", "the user's");
    const std::string link = project_.File("out.c");
    std::filesystem::create_symlink(target, link);
    EXPECT_TRUE(WriteOutputFile(link, "generated", Options(true)).Ok());
    EXPECT_EQ(testing::ReadFile(target), "the user's");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testing::ReadFile(link), "generated");
}

TEST_F(ProjectOutputTest, FolderOutsideTheProjectIsRefused) {
    // The path's text lies inside the project, but its folder is really elsewhere, so the check
    // has to resolve links. A link at the file's own name is replaced, while a link among its
    // folders is refused.
    std::filesystem::create_directory_symlink(outside_.Path(), project_.File("vhdl_dir"));
    const OutputResult result = WriteOutputFile(project_.File("vhdl_dir/x.vhd"), "x", Options());
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.reason.find("outside the project folder"), std::string::npos) << result.reason;
    EXPECT_TRUE(Entries(outside_.Path()).empty());
}

TEST_F(ProjectOutputTest, RefusalsSayWhyAndChangeNothing) {
    // Renaming over a file needs write permission on the folder only. The 0444 mode would not stop
    // that, so the refusal has to come from looking at the file itself.
    const std::string readOnly = project_.Write("locked.vhd", "mine");
    ::chmod(readOnly.c_str(), 0444);
    OutputResult result = WriteOutputFile(readOnly, "new", Options(true));
    EXPECT_EQ(result.reason, "Permission denied (the file is read-only)");
    EXPECT_EQ(testing::ReadFile(readOnly), "mine");

    std::filesystem::create_directory(project_.File("folder.vhd"));
    result = WriteOutputFile(project_.File("folder.vhd"), "x", Options());
    EXPECT_EQ(result.reason, "Is a directory");

    result = WriteOutputFile(project_.File("missing/x.vhd"), "x", Options());
    EXPECT_NE(result.reason.find("No such file or directory"), std::string::npos);
    // The three refused writes left no backup, no temporary and no folder named missing.
    EXPECT_EQ(Entries(project_.Path()), (std::vector<std::string>{"folder.vhd", "locked.vhd"}));
}

// A write that fails half way (here the file size limit, as a full disk would) leaves the old
// file and its backup as they were, and no temporary.
TEST_F(ProjectOutputTest, FailedWriteLeavesTheOldFile) {
    const std::string path = project_.Write("out.vhd", "old");
    project_.Write("out.vhd_old", "older");
    // The size limit holds for a whole process, so it is set in a child and the test program keeps
    // its own.
    const pid_t child = fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is 100 bytes against 100000 to write. By default, exceeding it ends the
        // process with SIGXFSZ; with that signal ignored, the write fails with "File too large"
        // instead.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const OutputResult result = WriteOutputFile(path, std::string(100000, 'x'), Options(true));
        // Exit code 0 means the expected failure, 1 that the write succeeded, and 2 that it failed
        // for another reason. _exit leaves without running the destructors and exit handlers
        // inherited from the test.
        _exit(result.Ok() ? 1 : result.reason == "File too large" ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code has a meaning only if the child ended normally, hence WIFEXITED first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testing::ReadFile(path), "old");
    EXPECT_EQ(testing::ReadFile(path + "_old"), "older");
    EXPECT_EQ(Entries(project_.Path()), (std::vector<std::string>{"out.vhd", "out.vhd_old"}));
}

// What a killed run left behind goes at the next write into the folder; a live writer's stays.
TEST_F(ProjectOutputTest, LeftoverTemporariesOfDeadWritersAreSwept) {
    const pid_t dead = fork();
    if (dead == 0) {
        _exit(0);
    }
    // Until it is waited for, an ended child still holds its process number and could pass for a
    // live writer. After this call the number belongs to no process.
    waitpid(dead, nullptr, 0);
    // A temporary's name carries its writer's process number between ".kst" and the dash.
    const std::string leftover = project_.Write(".kst" + std::to_string(dead) + "-3", "half");
    // Process 1 runs as long as the system does, so this file has a live writer.
    const std::string live = project_.Write(".kst1-0", "init's");
    // Shares the prefix but has no process number after it, so it must not be taken for a
    // temporary.
    const std::string unrelated = project_.Write(".kstnotes", "the user's");
    EXPECT_TRUE(WriteOutputFile(project_.File("out.vhd"), "x", Options()).Ok());
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST_F(ProjectOutputTest, CopyComesWholeOrNotAtAll) {
    const std::string from = outside_.Write("kit/README.txt", "kit");
    // The source lies outside the project folder; that limit applies to the destination only.
    EXPECT_TRUE(CopyOutputFile(from, project_.File("README.txt"), Options()).Ok());
    EXPECT_EQ(testing::ReadFile(project_.File("README.txt")), "kit");
    // The reason names the source, which is the path that failed, and no empty x is left in the
    // project.
    const OutputResult missing = CopyOutputFile(outside_.File("none"), project_.File("x"), Options());
    EXPECT_EQ(missing.reason, outside_.File("none") + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(project_.File("x")));
}

}  // namespace
}  // namespace kestrova

/*
 * Tests how KESTROVA_DIR is checked and how a directory tree is copied into a destination. The
 * installation tests set the variable through a scoped object, call CheckInstallation and compare
 * the prompts or FilesDir. The copy tests build a small source tree in SetUp, put an obstacle in
 * the way where needed, and call CopyDirectory. They then look at the result, the copied files,
 * and the log, prompts or global FailureFlag through which failures are reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

// Sets KESTROVA_DIR for one test and puts back what was there.
class ScopedInstallationVariable {
  public:
    // A null value removes the variable for the test. The old value is copied into a string first,
    // because the pointer from getenv may stop being valid once the environment changes.
    explicit ScopedInstallationVariable(const char* value) {
        if (const char* old = std::getenv("KESTROVA_DIR"))
            saved_ = old;
        if (value != nullptr) {
            setenv("KESTROVA_DIR", value, 1);
        } else {
            unsetenv("KESTROVA_DIR");
        }
    }
    // An empty optional means that the variable was not set, which is kept apart from a variable
    // set to an empty text.
    ~ScopedInstallationVariable() {
        if (saved_) {
            setenv("KESTROVA_DIR", saved_->c_str(), 1);
        } else {
            unsetenv("KESTROVA_DIR");
        }
    }

  private:
    std::optional<std::string> saved_;
};

class InstallationTest : public testing::KestrovaTest {
  protected:
    testing::ScratchDirectory scratch_;
};

TEST_F(InstallationTest, MissingVariable) {
    ScopedInstallationVariable variable(nullptr);
    EXPECT_EQ(CheckInstallation(), 0);
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{
                  "The environment variable KESTROVA_DIR is not found. Please set it "
                  "to the Kestrova main directory."});
}

TEST_F(InstallationTest, DirectoryWithoutFiles) {
    // The scratch directory itself exists; what it lacks is the files folder that the next test
    // creates, and that alone is enough for this message.
    ScopedInstallationVariable variable(scratch_.Path().c_str());
    EXPECT_EQ(CheckInstallation(), 0);
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"The environment variable KESTROVA_DIR contains a "
                                       "non-existing directory name. Please set it to the Kestrova "
                                       "main directory."});
}

TEST_F(InstallationTest, TrailingSeparatorIsAccepted) {
    scratch_.Write("files/x", "");
    ScopedInstallationVariable variable(scratch_.Path().c_str());  // ends with "/"
    EXPECT_EQ(CheckInstallation(), 1);
    // The path already ends with a separator and "/files/" is added as it is, so "/tmp/s/" gives
    // "/tmp/s//files/". The system reads the doubled slash as one.
    EXPECT_EQ(FilesDir, scratch_.Path() + "/files/");
}

class CopyDirectoryTest : public InstallationTest {
  protected:
    // The base SetUp runs first. The source then holds a file at the top, a file one level down
    // and a folder with nothing in it, so that files, recursion and empty folders are all covered.
    void SetUp() override {
        InstallationTest::SetUp();
        scratch_.Write("src/a.txt", "new a");
        scratch_.Write("src/sub/b.txt", "b");
        std::filesystem::create_directories(scratch_.Path() + "src/empty");
    }
    std::string Source() const { return scratch_.Path() + "src/"; }
    // SetUp does not create this folder, so each test decides what stands there before the copy.
    std::string Destination() const { return scratch_.Path() + "dst/"; }
};

TEST_F(CopyDirectoryTest, CopiesTheTreeAndLogsEachFile) {
    scratch_.Write("dst/a.txt", "old a");
    EXPECT_EQ(CopyDirectory(Destination(), Source()), 1);
    EXPECT_EQ(testing::ReadFile(Destination() + "a.txt"), "new a");
    EXPECT_EQ(testing::ReadFile(Destination() + "sub/b.txt"), "b");
    EXPECT_TRUE(std::filesystem::is_directory(Destination() + "empty"));
    // The entry is searched for instead of comparing the whole log, because the order in which a
    // directory lists its files is not fixed.
    EXPECT_NE(LogText().find("\nCopying " + Source() + "sub/b.txt\n     to " + Destination() +
                             "sub/b.txt...\n"),
              std::string::npos);
}

// Each copy reports its own result: a failure before it is not its failure.
TEST_F(CopyDirectoryTest, EarlierFailureDoesNotFailTheCopy) {
    FailureFlag = 1;
    EXPECT_EQ(CopyDirectory(Destination(), Source()), 1);
    EXPECT_EQ(testing::ReadFile(Destination() + "sub/b.txt"), "b");
    EXPECT_EQ(FailureFlag, 1);  // still the earlier operation's to clear
}

TEST_F(CopyDirectoryTest, FileThatCannotBeCopiedIsLoggedAndTheRestGoesOn) {
    // Opening a directory for writing fails, so a.txt gives result 0 and sets the flag, while
    // sub/b.txt must still arrive.
    std::filesystem::create_directories(Destination() + "a.txt");  // a directory in the way
    EXPECT_EQ(CopyDirectory(Destination(), Source()), 0);
    EXPECT_EQ(FailureFlag, 1);
    EXPECT_NE(LogText().find("File can not be copied: Is a directory\n"), std::string::npos);
    EXPECT_EQ(testing::ReadFile(Destination() + "sub/b.txt"), "b");
}

TEST_F(CopyDirectoryTest, MissingSourceIsAnInvalidSearch) {
    // The result is 0 and the prompt names the path as it was passed, with its trailing slash,
    // followed by the system's error text.
    EXPECT_EQ(CopyDirectory(Destination(), scratch_.Path() + "none/"), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Invalid search: " + scratch_.Path() +
                                                      "none/: No such file or directory"});
}

TEST_F(CopyDirectoryTest, DestinationThatCannotBeMadeSaysWhy) {
    // The destination ends with a slash, so the system has to treat the file dst as a folder and
    // answers "Not a directory" instead of "File exists".
    scratch_.Write("dst", "a file in the way");
    EXPECT_EQ(CopyDirectory(Destination(), Source()), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Can not create directory " + Destination() +
                                                      ": Not a directory"});
}

// A link in the project that leads outside it is replaced, and what it pointed at stays as it was.
TEST_F(CopyDirectoryTest, LinksInTheProjectAreReplacedNotWrittenThrough) {
    const std::string outside = scratch_.Write("outside/a.txt", "the user's");
    std::filesystem::create_directories(Destination());
    std::filesystem::create_symlink(outside, Destination() + "a.txt");
    // Only this call passes a third argument, here the destination itself, in which the link a.txt
    // directly lies.
    EXPECT_EQ(CopyDirectory(Destination(), Source(), Destination()), 1) << LogText();
    EXPECT_EQ(testing::ReadFile(outside), "the user's");
    EXPECT_FALSE(std::filesystem::is_symlink(Destination() + "a.txt"));
    EXPECT_EQ(testing::ReadFile(Destination() + "a.txt"), "new a");
}

TEST_F(CopyDirectoryTest, SymbolicLinkLoopDoesNotRecurse) {
    // src/loop points back to src, so a copy that followed it would create dst/loop/loop and go
    // deeper with each round. The return value is left open; only the depth is checked.
    std::filesystem::create_directory_symlink(Source(), Source() + "loop");
    CopyDirectory(Destination(), Source());
    EXPECT_FALSE(std::filesystem::exists(Destination() + "loop/loop"));
}

}  // namespace
}  // namespace kestrova

/*
 * Tests the functions that split, change and check paths. The splitting ones run over a table and
 * work on the text alone, while the directory checks use a real scratch folder.
 */
#include <gtest/gtest.h>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

// In each row directory and fileName joined give path again, because the directory keeps its last
// separator.
struct PathCase {
    const char* path;
    const char* fileName;
    const char* directory;
    // Without the dot, in the case it was written in, and empty when the file name has no dot.
    const char* extension;
    const char* asKpr;
};

class PathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTest, SplitsOnEitherSeparator) {
    const PathCase& c = GetParam();
    EXPECT_EQ(FileNamePart(c.path), c.fileName);
    EXPECT_EQ(DirectoryPart(c.path), c.directory);
    EXPECT_EQ(ExtensionOf(c.path), c.extension);
    // The part after the last dot is replaced, so "a.tar.gz" becomes "a.tar.kpr"; without a dot
    // the extension is added.
    EXPECT_EQ(ReplaceExtension(c.path, "kpr"), c.asKpr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathTest,
    ::testing::Values(PathCase{"/home/a/prog.c", "prog.c", "/home/a/", "c", "/home/a/prog.kpr"},
                      PathCase{"C:\\w\\prog.c", "prog.c", "C:\\w\\", "c", "C:\\w\\prog.kpr"},
                      // the extension comes from the file name only
                      PathCase{"/home/a.b/prog", "prog", "/home/a.b/", "", "/home/a.b/prog.kpr"},
                      PathCase{"/x/a.tar.gz", "a.tar.gz", "/x/", "gz", "/x/a.tar.kpr"},
                      PathCase{"PROG.KPR", "PROG.KPR", "", "KPR", "PROG.kpr"},
                      PathCase{"dir/", "", "dir/", "", "dir/.kpr"}));

TEST(DirectoryExists, NeedsAnExistingDirectory) {
    testing::ScratchDirectory scratch;
    const std::string file = scratch.Write("f.txt", "x");
    EXPECT_EQ(DirectoryExists(scratch.Path()), 1);
    EXPECT_EQ(DirectoryExists(file + "/"), 0);
    EXPECT_EQ(DirectoryExists(scratch.Path() + "missing/"), 0);
    // An empty path is not taken for the current directory.
    EXPECT_EQ(DirectoryExists(""), 0);
    EXPECT_EQ(DirectoryExists("/"), 1);
}

TEST(MakeDirectory, ExistingDirectoryIsFineAFileIsNot) {
    testing::ScratchDirectory scratch;
    EXPECT_TRUE(MakeDirectory(scratch.Path() + "d"));
    EXPECT_TRUE(MakeDirectory(scratch.Path() + "d"));
    scratch.Write("f", "x");
    EXPECT_FALSE(MakeDirectory(scratch.Path() + "f"));
}

TEST(MakeAbsolute, FoldsRelativeParts) {
    // The test creates none of these folders, so the result cannot depend on their being there.
    EXPECT_EQ(MakeAbsolute("/a/./b/../c.kpr"), "/a/c.kpr");
    // The working directory is not fixed here, so only the leading slash can be checked.
    EXPECT_EQ(MakeAbsolute("x.kpr").front(), '/');
}

}  // namespace
}  // namespace kestrova

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

TEST(OutputFile, RegularPreviousOutputIsKeptOneGenerationBack) {
    testing::ScratchDirectory scratch;
    const std::string path = scratch.File("out.vhd");
    for (const char* text : {"first", "second", "third"}) {
        OutputFile out;
        ASSERT_TRUE(out.Open(path));
        out.Write(text);
        EXPECT_TRUE(out.Close());
    }
    EXPECT_EQ(testing::ReadFile(path), "third");
    EXPECT_EQ(testing::ReadFile(path + "_old"), "second");
}

TEST(OutputFile, DirectoryAtThePathRefusesAndStays) {
    testing::ScratchDirectory scratch;
    std::filesystem::create_directories(scratch.File("userdir/inside"));
    OutputFile out;
    EXPECT_FALSE(out.Open(scratch.File("userdir")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.File("userdir/inside")));
    EXPECT_FALSE(std::filesystem::exists(scratch.File("userdir_old")));
}

TEST(OutputFile, DeviceIsWrittenThroughWithoutBackup) {
    OutputFile out;
    ASSERT_TRUE(out.Open("/dev/null"));
    out.Write("x");
    EXPECT_TRUE(out.Close());
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_FALSE(std::filesystem::exists("/dev/null_old"));
}

TEST(OutputFile, PipeIsOpenedOnlyWhenThereIsSomethingToWrite) {
    testing::ScratchDirectory scratch;
    const std::string pipe = scratch.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    OutputFile out;
    ASSERT_TRUE(out.Open(pipe));  // nobody reads yet: must not block here
    std::string received;
    std::thread reader([&] { received = testing::ReadFile(pipe); });
    out.Write("generated");
    EXPECT_TRUE(out.Close());
    reader.join();
    EXPECT_EQ(received, "generated");
    EXPECT_FALSE(std::filesystem::exists(pipe + "_old"));
}

// A small output is written at Close, a large one block by block on the writing thread.
TEST(OutputFile, FailedWriteIsReportedAtClose) {
    for (const size_t size : {size_t{1}, size_t{3} << 20}) {
        OutputFile out;
        ASSERT_TRUE(out.Open("/dev/full"));
        for (size_t written = 0; written < size; written += 1000) {
            out.Write(std::string(std::min<size_t>(1000, size - written), 'x'));
        }
        EXPECT_FALSE(out.Close()) << size;
    }
}

TEST(OutputFile, LargeOutputArrivesWholeAndInOrder) {
    testing::ScratchDirectory scratch;
    const std::string path = scratch.File("big.vhd");
    std::string expected;
    OutputFile out;
    ASSERT_TRUE(out.Open(path));
    for (int i = 0; i < 200000; ++i) {
        const std::string line = std::to_string(i) + "\n";
        out.Write(line);
        expected += line;
    }
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(testing::ReadFile(path), expected);
    ASSERT_TRUE(out.Open(path));  // the object serves a second output after the first
    out.Write("again");
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(testing::ReadFile(path), "again");
    EXPECT_EQ(testing::ReadFile(path + "_old"), expected);
}

}  // namespace
}  // namespace kestrova

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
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

TEST(OutputFile, FailedWriteIsReportedAtClose) {
    OutputFile out;
    ASSERT_TRUE(out.Open("/dev/full"));
    out.Write("x");
    EXPECT_FALSE(out.Close());
}

}  // namespace
}  // namespace kestrova

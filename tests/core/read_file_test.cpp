/*
 * Tests that ReadWholeFile either returns all the bytes or returns false with an empty string,
 * also for folders, failing reads and pipes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/core.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

TEST(ReadWholeFile, ReadsEveryByte) {
    testing::ScratchDirectory scratch;
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // As 7 is odd, the pattern runs through all 256 byte values, including zero and line ends.
        bytes[i] = static_cast<char>(i * 7);
    }
    std::string read;
    EXPECT_TRUE(ReadWholeFile(scratch.Write("f", bytes), read));
    EXPECT_EQ(read, bytes);
}

// Each of these once threw out of a stream buffer and ended the program.
TEST(ReadWholeFile, FailuresAreResultsNotExceptions) {
    testing::ScratchDirectory scratch;
    std::filesystem::create_directory(scratch.File("d.kpr"));
    // This one opens normally and fails only when it is read, unlike the missing file.
    std::filesystem::create_symlink("/proc/self/mem", scratch.File("io.kpr"));  // reads give EIO
    for (const std::string& path : {scratch.File("d.kpr"), scratch.File("missing"),
                                   scratch.File("io.kpr")}) {
        // Filled beforehand to show that a failure clears it.
        std::string read = "stale";
        EXPECT_FALSE(ReadWholeFile(path, read)) << path;
        EXPECT_EQ(read, "") << path;
    }
}

TEST(ReadWholeFile, PipeWithoutWriterDoesNotBlock) {
    testing::ScratchDirectory scratch;
    // An ordinary open for reading would wait for a writer here. Without one the pipe is simply at
    // its end, so the read succeeds with nothing.
    ASSERT_EQ(::mkfifo(scratch.File("pipe").c_str(), 0600), 0);
    std::string read;
    EXPECT_TRUE(ReadWholeFile(scratch.File("pipe"), read));
    EXPECT_EQ(read, "");
}

}  // namespace
}  // namespace kestrova

// Shared by the tests: a fixture that captures the log and the prompts, and a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/core.h"

namespace kestrova::testing {

// Every test starts with an open log writing to a buffer, recorded prompts and a clear failure
// flag, and leaves the process-wide state as it found it.
class KestrovaTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string LogText() const { return log_.Text(); }
    std::vector<std::string> PromptTexts() const { return prompts_.Texts(); }

    BufferLogSink log_;
    RecordingPrompts prompts_;
};

// A fresh directory below the system's temporary directory, removed with the object. Its path
// ends with "/".
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }
    // Writes a file below the directory, making its parent directories.
    std::string Write(const std::string& name, const std::string& bytes) const;

  private:
    std::string path_;
};

// A scratch installation tree holding a Quartus project directory, in force as FilesDir for as
// long as the object lives.
class ScratchInstallation {
public:
    ScratchInstallation();
    ~ScratchInstallation();
    ScratchInstallation(const ScratchInstallation&) = delete;
    ScratchInstallation& operator=(const ScratchInstallation&) = delete;

    const ScratchDirectory& Root() const { return root_; }

private:
    ScratchDirectory root_;
    std::string savedFilesDir_;
};

std::string ReadFile(const std::string& path);

// Runs the body in a child process as an ordinary user, so that permission checks bite even when
// the tests run as root (then the child becomes "nobody", and the paths named are handed to it
// first). Returns the body's result, or -1 when the child did not end normally.
int RunUnprivileged(const std::vector<std::string>& paths, const std::function<int()>& body);

// The repository's root, for fixtures.
std::string SourceDir();

}  // namespace kestrova::testing

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

class BackgroundWriter;

// A generated file being written. Only a regular file at the path is a previous output: it is kept
// under the path followed by "_old" (one generation back) and the output replaces it. A directory
// at the path refuses the output. A device or a named pipe is written through without a backup,
// and is opened only once there is something to write, so that a pipe nobody reads yet does not
// hold the run up before that. A large output is written on a thread of its own while the caller
// goes on.
class OutputFile {
  public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the output cannot be created. With keepBackup false a previous output is simply
    // replaced.
    bool Open(const std::string& path, bool keepBackup = true);
    void Write(std::string_view bytes) {
        if (open_ && !failed_) {
            pending_.append(bytes);
            if (pending_.size() >= kFlushSize) {
                HandOver();
            }
        }
    }
    // True when every byte written reached the file; the file is closed either way.
    bool Close();
    bool IsOpen() const { return open_; }

  private:
    // Small pieces arrive one directive at a time; they reach the file in blocks of this size.
    static constexpr size_t kFlushSize = 64 * 1024;

    void HandOver();
    bool WriteRest();
    bool OpenNow();

    std::string path_;
    std::string pending_;
    std::unique_ptr<BackgroundWriter> writer_;  // from the first full block on
    int fd_ = -1;
    bool open_ = false;
    bool failed_ = false;
};

// Moves a previous output (a regular file only) to the path followed by "_old", replacing an
// older backup; true when there was one and it moved.
bool BackUpPreviousOutput(const std::string& path);

}  // namespace kestrova

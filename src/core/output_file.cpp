#include "core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/background_writer.h"
#include "core/later_release.h"
#include "core/write_all.h"

namespace kestrova {

bool BackUpPreviousOutput(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const std::string backup = path + "_old";
    const LaterRelease replaced(backup);
    // A large older backup is removed first: a rename over an existing file makes ext4 start
    // writing the renamed file's pages out there and then (2 ms for 15 MB). Should the rename
    // then fail, that backup is gone and the previous output stays where it was.
    if (replaced.Holds()) {
        ::unlink(backup.c_str());
    }
    return std::rename(path.c_str(), backup.c_str()) == 0;
}

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Open(const std::string& path, bool keepBackup) {
    Close();
    path_ = path;
    pending_.clear();
    failed_ = false;
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        return false;
    }
    open_ = true;
    if (exists && !S_ISREG(status.st_mode)) {
        return true;  // a device or pipe: opened with the first bytes
    }
    if (keepBackup) {
        BackUpPreviousOutput(path);
    }
    if (!OpenNow()) {
        open_ = false;
        return false;
    }
    return true;
}

bool OutputFile::OpenNow() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

void OutputFile::HandOver() {
    if (failed_) {
        pending_.clear();
        return;
    }
    if (fd_ < 0 && !OpenNow()) {
        failed_ = true;
        pending_.clear();
        return;
    }
    if (writer_ == nullptr) {
        writer_ = std::make_unique<BackgroundWriter>(fd_);
    }
    failed_ = !writer_->Hand(pending_);
    // Whole from the start, so that the buffer never grows into fresh pages piece by piece.
    pending_.reserve(kFlushSize);
}

// What is left after the last full block; a small output is written here, without a thread.
bool OutputFile::WriteRest() {
    if (writer_ != nullptr) {
        if (!pending_.empty()) {
            HandOver();
        }
        failed_ = !writer_->Finish() || failed_;
        writer_.reset();
        return !failed_;
    }
    if (pending_.empty() || failed_) {
        return !failed_;
    }
    if (fd_ < 0 && !OpenNow()) {
        failed_ = true;
        return false;
    }
    failed_ = !WriteAll(fd_, pending_);
    pending_.clear();
    return !failed_;
}

bool OutputFile::Close() {
    if (!open_) {
        return true;
    }
    bool ok = WriteRest();
    if (fd_ >= 0) {
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
    }
    open_ = false;
    pending_.clear();
    return ok;
}

}  // namespace kestrova

// The files Kestrova generates or copies into a project's folder. Each is written whole to a
// temporary beside it and renamed into place, so that a run that is killed leaves the old file or
// the new one, never a truncated one. A symbolic link in the way is replaced, never written
// through; no file is written into a folder that lies outside the project's folder once links are
// resolved; a file the user made read-only is not replaced. An output whose bytes are already
// there is left untouched, backup and all.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace kestrova {

struct OutputResult {
    enum Status { kWritten, kUnchanged, kFailed };
    Status status = kFailed;
    std::string reason;  // for kFailed: why, as the system or the check says it

    bool Ok() const { return status != kFailed; }
};

struct OutputOptions {
    // Outputs must lie in this folder (ending with a separator) or below it; empty: anywhere.
    std::string projectFolder;
    // What the output replaces is kept under its name followed by "_old".
    bool keepBackup = false;
};

OutputResult WriteOutputFile(const std::string& path, std::string_view bytes,
                             const OutputOptions& options = {});

// A file copied into the project is an output like any other, without a backup.
OutputResult CopyOutputFile(const std::string& from, const std::string& to,
                            const OutputOptions& options = {});

// Empty when the folder that holds the path lies in the project folder, links resolved; else why
// not.
std::string CheckInsideFolder(const std::string& path, const std::string& projectFolder);

// The system's words for an error number.
std::string SystemError(int error);

// Nobody may write the file, or this user may not: a file the user made read-only is one even
// for root.
bool IsReadOnly(const std::string& path, const struct stat& status);

}  // namespace kestrova

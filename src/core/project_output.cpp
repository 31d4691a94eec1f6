#include "core/project_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/paths.h"
#include "core/read_file.h"
#include "core/temporary_file.h"
#include "core/write_all.h"

namespace kestrova {

namespace {

OutputResult Failed(std::string reason) { return {OutputResult::kFailed, std::move(reason)}; }

// The path with every link resolved; empty with errno set when it cannot be.
std::string RealPath(const std::string& path) {
    char* resolved = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// Writes the bytes to a new temporary beside the path; its name, or empty with errno set.
std::string WriteTemporary(const std::string& path, std::string_view bytes, const mode_t* mode) {
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        return {};
    }
    if (mode != nullptr) {
        ::fchmod(fd, *mode & 07777);
    }
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        errno = error;
        return {};
    }
    return temporary;
}

// One generation back. A hard link keeps the old file whole without copying it; where the file
// system has none, the bytes read before are written instead. A backup that cannot be made does
// not stop the output.
void KeepBackup(const std::string& path, const std::string& oldBytes, const struct stat& old) {
    const std::string backup = path + "_old";
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        return;
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    if (::link(path.c_str(), temporary.c_str()) != 0) {
        temporary = WriteTemporary(path, oldBytes, &old.st_mode);
        if (temporary.empty()) {
            return;
        }
    }
    // Where the backup already is the file itself (a run killed between its two renames left
    // both names on one file), rename does nothing and the temporary stays: it goes either way.
    ::rename(temporary.c_str(), backup.c_str());
    ::unlink(temporary.c_str());
}

}  // namespace

std::string SystemError(int error) { return std::strerror(error); }

bool IsReadOnly(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string CheckInsideFolder(const std::string& path, const std::string& projectFolder) {
    const std::string folder = RealPath(projectFolder);
    if (folder.empty()) {
        return projectFolder + ": " + SystemError(errno);
    }
    const std::string holder = RealPath(DirectoryPart(path));
    if (holder.empty()) {
        return DirectoryPart(path) + ": " + SystemError(errno);
    }
    if (holder == folder || holder.rfind(folder == "/" ? folder : folder + "/", 0) == 0) {
        return {};
    }
    return "its folder is " + holder + ", outside the project folder " + folder +
           " (a symbolic link leads there)";
}

OutputResult WriteOutputFile(const std::string& path, std::string_view bytes,
                             const OutputOptions& options) {
    if (!options.projectFolder.empty()) {
        if (std::string outside = CheckInsideFolder(path, options.projectFolder);
            !outside.empty()) {
            return Failed(std::move(outside));
        }
    }
    SweepStaleTemporaries(DirectoryPart(path));
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return Failed(SystemError(errno));
    }
    const bool replacesFile = exists && S_ISREG(old.st_mode);
    if (exists && !replacesFile && !S_ISLNK(old.st_mode)) {
        return Failed(S_ISDIR(old.st_mode) ? SystemError(EISDIR) : "not a regular file");
    }
    std::string oldBytes;
    if (replacesFile) {
        if (ReadWholeFile(path, oldBytes) && oldBytes == bytes) {
            return {OutputResult::kUnchanged, {}};
        }
        if (IsReadOnly(path, old)) {
            return Failed(SystemError(EACCES) + " (the file is read-only)");
        }
    }
    const std::string temporary =
        WriteTemporary(path, bytes, replacesFile ? &old.st_mode : nullptr);
    if (temporary.empty()) {
        return Failed(SystemError(errno));
    }
    if (replacesFile && options.keepBackup) {
        KeepBackup(path, oldBytes, old);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Failed(SystemError(error));
    }
    return {OutputResult::kWritten, {}};
}

OutputResult CopyOutputFile(const std::string& from, const std::string& to,
                            const OutputOptions& options) {
    std::string bytes;
    if (!ReadWholeFile(from, bytes)) {
        return Failed(from + ": " + SystemError(errno != 0 ? errno : EIO));
    }
    return WriteOutputFile(to, bytes, options);
}

}  // namespace kestrova

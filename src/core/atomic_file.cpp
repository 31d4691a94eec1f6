#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/paths.h"
#include "core/read_file.h"
#include "core/temporary_file.h"

namespace kestrova {

namespace {

// Links may chain; the kernel gives up after 40, and so do we.
constexpr int kMaxLinkHops = 40;

// The file a chain of symbolic links ends at; a dangling link names the file to create.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 4096), '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) {
            return path;
        }
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : DirectoryPart(path) + target;
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes, off_t offset = -1) {
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                           : ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        if (offset >= 0) {
            offset += written;
        }
    }
    return true;
}

bool Rewrite(int fd, std::string_view bytes) {
    return WriteAll(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

// The fallback when the folder takes no new file. Reserving the room first means a full disk is
// found before the first byte of the old text is overwritten; should a write still fail, the old
// text is put back as far as it can be.
WriteResult WriteInPlace(const std::string& path, int fd, std::string_view bytes) {
    std::string old;
    const bool haveOld = ReadWholeFile(path, old);
    if (bytes.size() > old.size()) {
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (error == ENOSPC || error == EFBIG || error == EIO) {
            if (haveOld) {
                ::ftruncate(fd, static_cast<off_t>(old.size()));
            }
            return WriteResult::kCannotWrite;
        }
    }
    if (Rewrite(fd, bytes) && ::fsync(fd) == 0) {
        return WriteResult::kOk;
    }
    if (haveOld) {
        Rewrite(fd, old);
        ::fsync(fd);
    }
    return WriteResult::kCannotWrite;
}

WriteResult WriteThrough(int fd, std::string_view bytes) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return WriteAll(fd, bytes) ? WriteResult::kOk : WriteResult::kCannotWrite;
}

WriteResult WriteNewFileAndRename(const std::string& target, int temporaryFd,
                                  const std::string& temporary, const struct stat* existing,
                                  std::string_view bytes) {
    if (existing != nullptr) {
        // Only an owner or root may give the file away; otherwise it becomes ours, as on any save.
        if (::fchown(temporaryFd, existing->st_uid, existing->st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(temporaryFd, -1, existing->st_gid);
        }
        ::fchmod(temporaryFd, existing->st_mode & 07777);
    }
    bool ok = WriteAll(temporaryFd, bytes) && ::fsync(temporaryFd) == 0;
    ok = (::close(temporaryFd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) {
        return WriteResult::kOk;
    }
    ::unlink(temporary.c_str());
    return WriteResult::kCannotWrite;
}

}  // namespace

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    int targetFd = -1;
    if (exists) {
        // Asks the question a plain open would: may this user write this file?
        targetFd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (targetFd < 0) {
            return WriteResult::kCannotCreate;
        }
        if (!S_ISREG(existing.st_mode)) {
            const WriteResult result = WriteThrough(targetFd, bytes);
            ::close(targetFd);
            return result;
        }
    }
    SweepStaleTemporaries(DirectoryPart(target));
    std::string temporary;
    const int temporaryFd = CreateTemporaryBeside(target, temporary);
    if (temporaryFd < 0) {
        WriteResult result = WriteResult::kCannotCreate;
        if (exists) {
            result = WriteInPlace(target, targetFd, bytes);
            ::close(targetFd);
        }
        return result;
    }
    if (targetFd >= 0) {
        ::close(targetFd);
    }
    return WriteNewFileAndRename(target, temporaryFd, temporary, exists ? &existing : nullptr,
                                 bytes);
}

}  // namespace kestrova

#include "core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace kestrova {

namespace {

bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t spare) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    if (ok && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        ok = false;
    }
    if (ok) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        try {
            if (S_ISREG(status.st_mode)) {
                bytes.reserve(static_cast<size_t>(status.st_size) + spare);
            }
            ok = ReadAll(fd, bytes);
        } catch (const std::exception&) {  // a file larger than memory
            errno = ENOMEM;
            ok = false;
        }
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

}  // namespace kestrova

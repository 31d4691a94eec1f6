/*
 * Creates temporaries whose names carry the writer's process id, and removes those whose writer is
 * gone.
 */
#include "core/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>

#include "core/paths.h"

namespace kestrova {

namespace {

// WriterOf uses the length of this prefix, 4, as a plain number; the two change together.
constexpr const char* kPrefix = ".kst";

// The process id of a temporary's name, or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) {
        return 0;
    }
    // ".kst12-3" has its dash at 6 and gives 12; ".kst-3" and ".kst12-" lack one of the numbers
    // and give 0.
    const size_t dash = name.find('-', 4);
    if (dash == std::string::npos || dash == 4 || dash + 1 == name.size()) {
        return 0;
    }
    long pid = 0;
    for (size_t i = 4; i < name.size(); ++i) {
        const char c = name[i];
        if (i == dash) {
            continue;
        }
        if (c < '0' || c > '9') {
            return 0;
        }
        if (i < dash && pid < 1'000'000'000) {
            pid = pid * 10 + (c - '0');
        }
    }
    return static_cast<pid_t>(pid);
}

// Signal 0 is not delivered, only checked. EPERM means that the process exists but belongs to
// another user, so its file must stay.
bool ProcessExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = DirectoryPart(path) + kPrefix + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another number; a missing folder, say, would fail
        // each time.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void SweepStaleTemporaries(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        // The folder is recorded before it is read, so one that cannot be opened is not tried
        // again.
        std::lock_guard lock(mutex);
        if (!swept.insert(folder).second) {
            return;
        }
    }
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) {
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        const pid_t writer = WriterOf(name);
        if (writer > 0 && writer != self && !ProcessExists(writer)) {
            ::unlinkat(::dirfd(directory), name.c_str(), 0);
        }
    }
    ::closedir(directory);
}

}  // namespace kestrova

#include "core/later_release.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace kestrova {

namespace {

// One thread for the process, started by the first large file and joined at exit, so that no
// file is left held when the program ends.
class Releaser {
  public:
    ~Releaser() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void Hand(int fd) noexcept {
        std::unique_lock<std::mutex> lock(mutex_);
        try {
            if (thread_.joinable() || Start()) {
                waiting_.push_back(fd);
                lock.unlock();
                wake_.notify_all();
                return;
            }
        } catch (const std::bad_alloc&) {
        }
        lock.unlock();
        ::close(fd);  // here, then
    }

    void WaitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    }

  private:
    bool Start() {
        try {
            thread_ = std::thread([this] { Run(); });
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) {
                return;  // stopping, with nothing left
            }
            const int fd = waiting_.front();
            waiting_.pop_front();
            busy_ = true;
            lock.unlock();
            ::close(fd);
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<int> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Releaser& TheReleaser() {
    static Releaser releaser;
    return releaser;
}

// A file system that frees an open file's blocks at its last close like any other: on a network
// one, a removed open file is renamed and left in the folder instead.
bool IsLocalFileSystem(const struct statfs& system) {
    switch (static_cast<unsigned long>(system.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
        case 0x2FC12FC1:             // zfs, which the kernel's header does not name
        case OVERLAYFS_SUPER_MAGIC:  // as in containers
            return true;
        default:
            return false;
    }
}

// The blocks stay taken while the file is held: only when the new output surely fits beside it.
bool WorthHolding(int fd) {
    struct stat status {};
    struct statfs system {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_size < LaterRelease::kLargeFile || ::fstatfs(fd, &system) != 0 ||
        !IsLocalFileSystem(system)) {
        return false;
    }
    const auto available = static_cast<unsigned long long>(system.f_bavail) *
                           static_cast<unsigned long long>(system.f_bsize);
    return available / 4 >= static_cast<unsigned long long>(status.st_size);
}

}  // namespace

LaterRelease::LaterRelease(const std::string& path) {
    // O_PATH opens without reading, so a pipe or a device at the path cannot block or react.
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (WorthHolding(fd)) {
        fd_ = fd;
    } else {
        ::close(fd);
    }
}

LaterRelease::~LaterRelease() {
    if (fd_ >= 0) {
        TheReleaser().Hand(fd_);
    }
}

void WaitForLaterReleases() { TheReleaser().WaitUntilIdle(); }

bool HoldsOnFileSystemOf(const std::string& path) {
    struct statfs system {};
    return ::statfs(path.c_str(), &system) == 0 && IsLocalFileSystem(system);
}

}  // namespace kestrova

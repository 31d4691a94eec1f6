#include "core/later_release.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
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

    void Hand(int fd) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable() && !Start()) {
            lock.unlock();
            ::close(fd);
            return;
        }
        waiting_.push_back(fd);
        lock.unlock();
        wake_.notify_all();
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

}  // namespace

LaterRelease::LaterRelease(const std::string& path) {
    // O_PATH opens without reading, so a pipe or a device at the path cannot block or react.
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
        status.st_size >= kLargeFile) {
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

}  // namespace kestrova

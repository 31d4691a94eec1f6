#include "flow/command_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kestrova {

namespace {

using Clock = std::chrono::steady_clock;

// Only for kernels without pidfd: how often the wait looks at the process.
constexpr int kFallbackPollMs = 100;

int Remaining(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

CommandSession::CommandSession(std::string text, pid_t pid, int terminal,
                               std::chrono::seconds timeLimit, std::string step,
                               std::string workingDirectory)
    : text_(std::move(text)),
      pid_(pid),
      terminal_(terminal),
      timeLimit_(timeLimit),
      step_(std::move(step)),
      workingDirectory_(std::move(workingDirectory)) {
    processFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    hangUpFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CommandSession::~CommandSession() {
    // An owner that lets go of a running tool hangs it up, as the kernel does on the last close of
    // the master; reaping it keeps the process table clean.
    if (!HasEnded()) {
        HangUp();
        WaitForEnd();
    }
    for (int fd : {terminal_, processFd_, hangUpFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void CommandSession::HangUp() {
    if (hangUpFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(hangUpFd_, &one, sizeof one);
    } else if (!HasEnded()) {
        stoppedByUser_.store(true, std::memory_order_release);
        Signal(SIGKILL);  // no way to time a grace without the eventfd
    }
}

// The tool leads its own session, so its process group is its pid; the group is signalled so that
// the children of a script go with it. The group cannot be reused before Reap.
void CommandSession::Signal(int signal) const { ::kill(-pid_, signal); }

int CommandSession::WaitForEnd() {
    std::lock_guard lock(waitMutex_);
    if (HasEnded()) {
        return exitCode_;
    }
    enum { kRunning, kHungUp, kKilled } stage = kRunning;
    Clock::time_point killAt;
    const bool limited = timeLimit_ > std::chrono::seconds::zero();
    const Clock::time_point limitAt = started_ + timeLimit_;
    const auto hangUp = [&] {
        stage = kHungUp;
        killAt = Clock::now() + kHangUpGrace;
        Signal(SIGHUP);
    };
    for (;;) {
        if (processFd_ < 0) {
            int status = 0;
            const pid_t got = ::waitpid(pid_, &status, WNOHANG);
            if (got == pid_ || (got < 0 && errno == ECHILD)) {
                exitCode_ = got < 0                ? -1
                            : WIFEXITED(status)    ? WEXITSTATUS(status)
                                                   : 128 + WTERMSIG(status);
                break;
            }
        }
        pollfd fds[2] = {{hangUpFd_, POLLIN, 0}, {processFd_, POLLIN, 0}};
        int timeout = stage == kHungUp               ? Remaining(killAt)
                      : stage == kRunning && limited ? Remaining(limitAt)
                                                     : -1;
        if (processFd_ < 0 && (timeout < 0 || timeout > kFallbackPollMs)) {
            timeout = kFallbackPollMs;
        }
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) {
            exitCode_ = Reap();  // cannot watch any more: fall back on the blocking wait
            break;
        }
        if (fds[1].revents != 0) {
            exitCode_ = Reap();
            break;
        }
        if (fds[0].revents != 0) {
            std::uint64_t count;
            [[maybe_unused]] ssize_t ignored = ::read(hangUpFd_, &count, sizeof count);
            if (stage == kRunning) {
                stoppedByUser_.store(true, std::memory_order_release);
                hangUp();
            }
        } else if (stage == kRunning && limited && Remaining(limitAt) == 0) {
            timedOut_.store(true, std::memory_order_release);
            hangUp();
        } else if (stage == kHungUp && Remaining(killAt) == 0) {
            stage = kKilled;
            Signal(SIGKILL);
        }
    }
    ended_.store(true, std::memory_order_release);
    return exitCode_;
}

int CommandSession::Reap() {
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got != pid_) {
        return -1;  // reaped behind our back (SIGCHLD ignored): the code is lost
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kestrova

// One running tool as its console sees it: the terminal, the process, the text the user knows it
// by, and the way to hang it up. Shared between the runner and the console; the descriptors close
// with the last owner, so a console may keep reading the terminal after the tool has ended.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace kestrova {

class CommandSession {
  public:
    // A tool that ignores the hang-up gets this long before it is killed.
    static constexpr std::chrono::milliseconds kHangUpGrace{1500};

    // Takes ownership of the terminal's master side. A tool still running after the time limit
    // (zero: none) is hung up as closing its console does.
    // The step ("Synthesis") and the tool's working directory are for the console: its title, and
    // the files that the tool's messages name relative to where it ran.
    CommandSession(std::string text, pid_t pid, int terminal,
                   std::chrono::seconds timeLimit = std::chrono::seconds::zero(),
                   std::string step = {}, std::string workingDirectory = {});
    ~CommandSession();
    CommandSession(const CommandSession&) = delete;
    CommandSession& operator=(const CommandSession&) = delete;

    const std::string& Text() const { return text_; }
    const std::string& Step() const { return step_; }
    const std::string& WorkingDirectory() const { return workingDirectory_; }
    pid_t Pid() const { return pid_; }
    int Terminal() const { return terminal_; }

    // What closing the console window does: SIGHUP to the tool's process group, SIGKILL after the
    // grace. Any thread, any number of times; nothing once the tool has ended.
    void HangUp();

    // Blocks until the tool has ended and has been reaped; returns its exit code (128 plus the
    // signal number when a signal ended it). Later calls return the same code at once.
    int WaitForEnd();
    bool HasEnded() const { return ended_.load(std::memory_order_acquire); }
    // The tool was hung up because it ran beyond the time limit.
    bool TimedOut() const { return timedOut_.load(std::memory_order_acquire); }
    std::chrono::seconds TimeLimit() const { return timeLimit_; }
    // The tool was still running when HangUp was called.
    bool StoppedByUser() const { return stoppedByUser_.load(std::memory_order_acquire); }

  private:
    int Reap();
    void Signal(int signal) const;

    const std::string text_;
    const pid_t pid_;
    const int terminal_;
    const std::chrono::seconds timeLimit_;
    const std::string step_;
    const std::string workingDirectory_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::atomic<bool> timedOut_{false};
    std::atomic<bool> stoppedByUser_{false};
    int processFd_ = -1;  // pidfd; -1 on kernels without one, then the wait polls
    int hangUpFd_ = -1;   // eventfd written by HangUp
    std::mutex waitMutex_;
    int exitCode_ = 0;
    std::atomic<bool> ended_{false};
};

}  // namespace kestrova

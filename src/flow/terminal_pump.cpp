#include "flow/terminal_pump.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "core/write_all.h"

namespace kestrova {

namespace {

using Clock = std::chrono::steady_clock;

// After the tool has ended, a child it left behind may still hold the terminal open: stop once it
// has been quiet this long, and in any case after the limit.
constexpr int kQuietMs = 300;
constexpr std::chrono::seconds kDrainLimit{2};

}  // namespace

TerminalPump::TerminalPump(int terminal, int input, Sink output)
    : terminal_(terminal), input_(input), output_(std::move(output)) {
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
}

TerminalPump::~TerminalPump() {
    Finish();
    ::close(wake_);
}

void TerminalPump::Finish() {
    if (!thread_.joinable()) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wake_, &one, sizeof one);
    thread_.join();
}

// false once the tool's side is gone (EIO) and everything it wrote has been read.
bool TerminalPump::CopyOutput() {
    char buffer[4096];
    const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
    if (got > 0) {
        output_(std::string_view(buffer, static_cast<size_t>(got)));
        return true;
    }
    return got < 0 && (errno == EINTR || errno == EAGAIN);
}

void TerminalPump::ForwardInput() {
    char buffer[4096];
    const ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got > 0) {
        WriteAll(terminal_, std::string_view(buffer, static_cast<size_t>(got)));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        WriteAll(terminal_, "\x04");
        input_ = -1;
    }
}

void TerminalPump::Run() {
    // A closed pipe as output must not end the process: SIGPIPE stays pending on this thread and
    // dies with it.
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    bool ended = false;
    Clock::time_point drainUntil;
    for (;;) {
        pollfd fds[3] = {{terminal_, POLLIN, 0}, {wake_, POLLIN, 0}, {input_, POLLIN, 0}};
        const nfds_t count = ended ? 1 : input_ >= 0 ? 3 : 2;
        int timeout = -1;
        if (ended) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  drainUntil - Clock::now())
                                  .count();
            timeout = left <= 0 ? 0 : left < kQuietMs ? static_cast<int>(left) : kQuietMs;
        }
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        if (fds[0].revents != 0 && !CopyOutput()) {
            return;
        }
        if (!ended && fds[1].revents != 0) {
            ended = true;
            drainUntil = Clock::now() + kDrainLimit;
        }
        if (count == 3 && fds[2].revents != 0) {
            ForwardInput();
        }
    }
}

}  // namespace kestrova

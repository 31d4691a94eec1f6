#include "flow/pseudo_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kestrova {

namespace {

// The child runs between fork and exec of a threaded process: only async-signal-safe calls.
constexpr int kErrorFd = 3;

using Failure = StartedTool::Failure;

// What the child tells its parent before dying: what failed, and why.
struct ChildError {
    Failure failed;
    int error;
};

[[noreturn]] void Fail(int errorFd, Failure failed) {
    const ChildError report{failed, errno};
    [[maybe_unused]] ssize_t ignored = ::write(errorFd, &report, sizeof report);
    ::_exit(127);
}

void CloseFrom(int first) {
    if (::syscall(SYS_close_range, first, UINT_MAX, 0) == 0) {
        return;
    }
    rlimit limit{};
    const int last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                         ? static_cast<int>(limit.rlim_cur)
                         : 65536;
    for (int fd = first; fd < last; ++fd) {
        ::close(fd);
    }
}

[[noreturn]] void RunChild(const char* slaveName, int errorFd, char* const argv[],
                           const char* directory) {
    ::setsid();
    const int slave = ::open(slaveName, O_RDWR);
    if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) {
        Fail(errorFd, Failure::kTerminal);
    }
    for (int fd = 0; fd < 3; ++fd) {
        if (::dup2(slave, fd) < 0) {
            Fail(errorFd, Failure::kTerminal);
        }
    }
    if (slave > 2) {
        ::close(slave);
    }
    // The error pipe sits at a known place so that one sweep closes everything else.
    if (errorFd != kErrorFd && ::dup3(errorFd, kErrorFd, O_CLOEXEC) < 0) {
        Fail(errorFd, Failure::kTerminal);
    }
    CloseFrom(kErrorFd + 1);
    if (directory != nullptr && ::chdir(directory) != 0) {
        Fail(kErrorFd, Failure::kDirectory);
    }

    // Ignored signals and the blocked mask would otherwise pass through exec.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    ::execvp(argv[0], argv);
    Fail(kErrorFd, Failure::kProgram);
}

int AtLeastThree(int fd) {
    if (fd >= 3) {
        return fd;
    }
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

struct Terminal {
    int master = -1;
    char slaveName[128] = {};
    int error = 0;
};

Terminal OpenTerminal() {
    Terminal terminal;
    terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.master < 0 || ::grantpt(terminal.master) != 0 ||
        ::unlockpt(terminal.master) != 0 ||
        ::ptsname_r(terminal.master, terminal.slaveName, sizeof terminal.slaveName) != 0) {
        terminal.error = errno;
        if (terminal.master >= 0) {
            ::close(terminal.master);
        }
        terminal.master = -1;
        return terminal;
    }
    // A size of 0x0 confuses full-screen tools; consoles resize it later if they can.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ::ioctl(terminal.master, TIOCSWINSZ, &size);
    return terminal;
}

// What the child sent before dying, or no failure when exec closed the pipe.
ChildError ReadChildError(int fd) {
    ChildError report{Failure::kNone, 0};
    ssize_t got;
    do {
        got = ::read(fd, &report, sizeof report);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof report) ? report : ChildError{Failure::kNone, 0};
}

}  // namespace

StartedTool StartOnTerminal(const std::vector<std::string>& arguments,
                            const std::string& workingDirectory) {
    StartedTool started;
    if (arguments.empty()) {
        started.error = ENOENT;
        started.failed = Failure::kProgram;
        return started;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    Terminal terminal = OpenTerminal();
    if (terminal.master < 0) {
        started.error = terminal.error;
        started.failed = Failure::kTerminal;
        return started;
    }
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0 || (errorPipe[1] = AtLeastThree(errorPipe[1])) < 0) {
        started.error = errno;
        started.failed = Failure::kTerminal;
        ::close(terminal.master);
        return started;
    }
    const char* directory = workingDirectory.empty() ? nullptr : workingDirectory.c_str();

    // No handler of ours may run in the child before it has reset them.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(errorPipe[0]);
        RunChild(terminal.slaveName, errorPipe[1], argv.data(), directory);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(errorPipe[1]);

    if (pid < 0) {
        ::close(errorPipe[0]);
        ::close(terminal.master);
        started.error = forkError;
        started.failed = Failure::kProgram;
        return started;
    }
    const ChildError report = ReadChildError(errorPipe[0]);
    started.error = report.error;
    started.failed = report.failed;
    ::close(errorPipe[0]);
    if (started.failed != Failure::kNone) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(terminal.master);
        return started;
    }
    started.pid = pid;
    started.terminal = terminal.master;
    return started;
}

}  // namespace kestrova

#include "flow/run_command.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/prompts.h"
#include "flow/command_console.h"
#include "flow/command_session.h"
#include "flow/pseudo_terminal.h"

namespace kestrova {

namespace {

// The busy marker is the only datum shared between a command's starter and its waiting thread.
// The waiting thread's handle is kept to be joined, never detached while it may still report.
struct Runner {
    std::atomic<bool> busy{false};
    std::atomic<int> lastExitCode{0};
    std::mutex waiterMutex;
    std::thread waiter;
};

// Never destroyed: a waiting thread that outlives main must not find the runner gone.
Runner& TheRunner() {
    static Runner* runner = new Runner;
    return *runner;
}

void ReportStartFailure(int error, const std::string& text) {
    ShowMessage("error number " + std::to_string(error) + " while running the command: " + text +
                "\n");
    ShowMessage(text);
}

// The waiting steps after the tool has ended; the marker is cleared last, after every report.
int Report(CommandConsole& console, std::shared_ptr<CommandSession> session,
           const FailureCallback& onFailure, bool waitingMode) {
    const int exitCode = session->WaitForEnd();
    console.Ended(*session);
    const std::string text = session->Text();
    session.reset();
    if (exitCode != 0) {
        if (onFailure) {
            onFailure(exitCode);
        } else {
            ShowMessage("Command " + text + " aborted");
        }
    } else if (!waitingMode) {
        ShowMessage(text + " is finished");
    }
    TheRunner().lastExitCode.store(exitCode, std::memory_order_relaxed);
    TheRunner().busy.store(false, std::memory_order_release);
    return exitCode;
}

// The previous waiting thread has cleared the marker as its last step, so this does not block
// for long.
void JoinFinishedWaiter(Runner& runner) {
    std::lock_guard lock(runner.waiterMutex);
    if (runner.waiter.joinable()) {
        runner.waiter.join();
    }
}

bool StartWaiter(Runner& runner, CommandConsole& console, std::shared_ptr<CommandSession> session,
                 FailureCallback onFailure) {
    std::lock_guard lock(runner.waiterMutex);
    try {
        runner.waiter = std::thread(
            [&console, session, onFailure = std::move(onFailure)]() mutable {
                Report(console, std::move(session), onFailure, false);
            });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

std::string CommandText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += text.empty() ? "" : " ";
        text += argument;
    }
    return text;
}

int RunCommand(const std::vector<std::string>& arguments, int wait, FailureCallback onFailure) {
    return RunCommand(arguments, CommandText(arguments), wait, std::move(onFailure));
}

int RunCommand(const std::vector<std::string>& arguments, const std::string& text, int wait,
               FailureCallback onFailure) {
    Runner& runner = TheRunner();
    if (runner.busy.exchange(true, std::memory_order_acq_rel)) {
        ShowMessage("A command is already running");
        return 0;
    }
    JoinFinishedWaiter(runner);

    const StartedTool started = StartOnTerminal(arguments);
    if (started.error != 0) {
        ReportStartFailure(started.error, text);
        runner.busy.store(false, std::memory_order_release);
        return 0;
    }
    auto session = std::make_shared<CommandSession>(text, started.pid, started.terminal);
    CommandConsole& console = CurrentCommandConsole();
    console.Started(session);

    if (wait == 1) {
        console.HoldCaller(*session);
        return Report(console, std::move(session), onFailure, true) == 0 ? 1 : 0;
    }
    if (!StartWaiter(runner, console, session, std::move(onFailure))) {
        // Without a thread to report its end the tool must not run unseen.
        session->HangUp();
        session->WaitForEnd();
        console.Ended(*session);
        ReportStartFailure(EAGAIN, text);
        runner.busy.store(false, std::memory_order_release);
        return 0;
    }
    return 1;
}

bool CommandRunning() { return TheRunner().busy.load(std::memory_order_acquire); }

int LastExitCode() { return TheRunner().lastExitCode.load(std::memory_order_relaxed); }

void WaitForBackgroundCommand() {
    Runner& runner = TheRunner();
    std::thread waiter;
    {
        std::lock_guard lock(runner.waiterMutex);
        if (!runner.waiter.joinable() || runner.waiter.get_id() == std::this_thread::get_id()) {
            return;
        }
        waiter = std::move(runner.waiter);
    }
    waiter.join();
}

}  // namespace kestrova

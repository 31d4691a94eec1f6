#include "flow/run_command.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/format.h"
#include "core/message_log.h"
#include "core/prompts.h"
#include "flow/command_console.h"
#include "flow/command_session.h"
#include "flow/pseudo_terminal.h"

namespace kestrova {

namespace {

// The exit code of a command that could not be started, as a shell gives it.
constexpr int kNotStarted = 127;

// The busy marker is the only datum shared between a command's starter and its waiting thread.
// The waiting thread's handle is kept to be joined, never detached while it may still report;
// the running session is kept so that the program can end the tool when it is ended itself.
struct Runner {
    std::atomic<bool> busy{false};
    std::atomic<int> lastExitCode{0};
    std::atomic<long long> timeLimit{0};
    std::mutex waiterMutex;
    std::thread waiter;
    std::mutex sessionMutex;
    std::weak_ptr<CommandSession> session;
    bool ending = false;  // under sessionMutex
};

// Never destroyed: a waiting thread that outlives main must not find the runner gone.
Runner& TheRunner() {
    static Runner* runner = new Runner;
    return *runner;
}

std::string FailureText(const StartedTool& started, const ToolCommand& command) {
    const std::string why = std::strerror(started.error);
    switch (started.failed) {
        case StartedTool::Failure::kDirectory:
            return "the folder " + command.workingDirectory + ": " + why;
        case StartedTool::Failure::kTerminal:
            return "no terminal for it: " + why;
        default:
            return command.arguments.empty() ? why : command.arguments.front() + ": " + why;
    }
}

// One box: the command's text is in it already.
void ReportStartFailure(const StartedTool& started, const ToolCommand& command,
                        const std::string& text) {
    ShowWarning("error number " + std::to_string(started.error) +
                " while running the command: " + text + "\n" + FailureText(started, command));
}

// The text of the tool that runs, for the refusal of another one.
std::string RunningText(Runner& runner) {
    std::lock_guard lock(runner.sessionMutex);
    const std::shared_ptr<CommandSession> session = runner.session.lock();
    return session && !session->HasEnded() ? session->Text() : std::string();
}

void LogStepEnd(const std::string& step, const CommandSession& session, int exitCode) {
    if (step.empty()) {
        return;
    }
    if (exitCode == 0) {
        LogBanner(step + " finished: it succeeded");
    } else if (session.TimedOut()) {
        LogBanner(Format("%s stopped after the time limit of %lld s (exit code %d)", step.c_str(),
                         static_cast<long long>(session.TimeLimit().count()), exitCode));
    } else if (session.StoppedByUser()) {
        LogBanner(Format("%s stopped by the user (exit code %d)", step.c_str(), exitCode));
    } else {
        LogBanner(Format("%s failed with exit code %d", step.c_str(), exitCode));
    }
}

// The waiting steps after the tool has ended; the marker is cleared last, after every report.
int Report(CommandConsole& console, std::shared_ptr<CommandSession> session,
           const FailureCallback& onFailure, bool waitingMode, const std::string& step) {
    const int exitCode = session->WaitForEnd();
    console.Ended(*session);
    const std::string text = session->Text();
    LogStepEnd(step, *session, exitCode);
    if (session->TimedOut()) {
        ShowWarning(Format("%s ran beyond the time limit of %lld s and was stopped", text.c_str(),
                           static_cast<long long>(session->TimeLimit().count())));
    }
    session.reset();
    if (exitCode != 0) {
        if (onFailure) {
            onFailure(exitCode);
        } else {
            ShowWarning(Format("Command %s aborted (exit code %d)", text.c_str(), exitCode));
        }
    } else if (!waitingMode) {
        ShowMessage(text + " is finished: it succeeded");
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

// The tool is known to the runner from the moment it exists, so that a program being ended finds
// it; once the program is being ended no tool starts.
std::shared_ptr<CommandSession> Start(Runner& runner, const ToolCommand& command,
                                      const std::string& text, StartedTool& started) {
    std::lock_guard lock(runner.sessionMutex);
    if (runner.ending) {
        return nullptr;
    }
    started = StartOnTerminal(command.arguments, command.workingDirectory);
    if (started.failed != StartedTool::Failure::kNone) {
        return nullptr;
    }
    auto session = std::make_shared<CommandSession>(
        text, started.pid, started.terminal,
        std::chrono::seconds(runner.timeLimit.load(std::memory_order_relaxed)), command.step,
        command.workingDirectory);
    runner.session = session;
    return session;
}

bool StartWaiter(Runner& runner, CommandConsole& console, std::shared_ptr<CommandSession> session,
                 FailureCallback onFailure, std::string step) {
    std::lock_guard lock(runner.waiterMutex);
    try {
        runner.waiter = std::thread([&console, session, onFailure = std::move(onFailure),
                                     step = std::move(step)]() mutable {
            Report(console, std::move(session), onFailure, false, step);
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
    return RunCommand(ToolCommand{arguments, {}, {}, {}}, wait, std::move(onFailure));
}

int RunCommand(const std::vector<std::string>& arguments, const std::string& text, int wait,
               FailureCallback onFailure) {
    return RunCommand(ToolCommand{arguments, text, {}, {}}, wait, std::move(onFailure));
}

namespace {

void ReportRunning(Runner& runner) {
    const std::string running = RunningText(runner);
    ShowWarning(running.empty() ? std::string("A command is already running")
                                : "A command is already running: " + running);
}

}  // namespace

int RunCommand(const ToolCommand& command, int wait, FailureCallback onFailure) {
    Runner& runner = TheRunner();
    if (runner.busy.exchange(true, std::memory_order_acq_rel)) {
        ReportRunning(runner);
        return 0;
    }
    JoinFinishedWaiter(runner);
    runner.lastExitCode.store(-1, std::memory_order_relaxed);
    const std::string text = command.text.empty() ? CommandText(command.arguments) : command.text;

    StartedTool started;
    std::shared_ptr<CommandSession> session = Start(runner, command, text, started);
    if (!session) {
        if (started.failed != StartedTool::Failure::kNone) {
            ReportStartFailure(started, command, text);
        }
        runner.lastExitCode.store(kNotStarted, std::memory_order_relaxed);
        runner.busy.store(false, std::memory_order_release);
        return 0;
    }
    CommandConsole& console = CurrentCommandConsole();
    // Before a waiting thread exists that could write the step's end.
    if (!command.step.empty()) {
        LogBanner(command.step + " started");
    }
    console.Started(session);

    if (wait == 1) {
        console.HoldCaller(*session);
        return Report(console, std::move(session), onFailure, true, command.step) == 0 ? 1 : 0;
    }
    if (!StartWaiter(runner, console, session, std::move(onFailure), command.step)) {
        // Without a thread to report its end the tool must not run unseen.
        session->HangUp();
        session->WaitForEnd();
        console.Ended(*session);
        ReportStartFailure({-1, -1, EAGAIN, StartedTool::Failure::kProgram}, command, text);
        runner.lastExitCode.store(kNotStarted, std::memory_order_relaxed);
        runner.busy.store(false, std::memory_order_release);
        return 0;
    }
    return 1;
}

bool CommandRunning() { return TheRunner().busy.load(std::memory_order_acquire); }

bool RefuseWhileCommandRuns() {
    if (!CommandRunning()) {
        return false;
    }
    ReportRunning(TheRunner());
    return true;
}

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

void SetCommandTimeLimit(std::chrono::seconds limit) {
    TheRunner().timeLimit.store(limit.count(), std::memory_order_relaxed);
}

void EndRunningCommand() {
    Runner& runner = TheRunner();
    std::shared_ptr<CommandSession> session;
    {
        std::lock_guard lock(runner.sessionMutex);
        runner.ending = true;
        session = runner.session.lock();
    }
    if (session) {
        session->HangUp();
        session->WaitForEnd();
    }
    WaitForBackgroundCommand();
}

}  // namespace kestrova

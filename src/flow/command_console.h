// Where a tool's terminal is shown. The GUI opens a console window per tool; the batch tool copies
// the terminal to standard output; tests record it. Installed once at start-up, like the prompts.
//
// Threads: Started runs on the thread that called RunCommand. HoldCaller runs there too, in
// waiting mode only. Ended runs on the thread that reports the end: the caller in waiting mode,
// the runner's waiting thread in background mode. A GUI console marshals what it does there.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "flow/command_session.h"
#include "flow/terminal_pump.h"

namespace kestrova {

class CommandConsole {
  public:
    virtual ~CommandConsole() = default;

    // The tool runs. The console may keep the session after Ended to read what is left.
    virtual void Started(std::shared_ptr<CommandSession> session) = 0;

    // Waiting mode: holds the caller until the tool has ended, and must not return before
    // session.WaitForEnd() has. A GUI whose console windows live on the calling thread overrides
    // this to keep them alive (run WaitForEnd elsewhere and spin a local event loop meanwhile).
    virtual void HoldCaller(CommandSession& session) { session.WaitForEnd(); }

    // The tool has ended and has been reaped; called before the end is reported.
    virtual void Ended(CommandSession& session) = 0;
};

// For a program without a display: the tool's output goes to standard output, standard input goes
// to the tool (its end becomes an end-of-file for the tool).
class StdoutConsole : public CommandConsole {
  public:
    void Started(std::shared_ptr<CommandSession> session) override;
    void Ended(CommandSession& session) override;

  private:
    std::shared_ptr<CommandSession> session_;
    std::unique_ptr<TerminalPump> pump_;
};

// Keeps what every tool wrote; lets a test type into the running tool and close its console.
class RecordingConsole : public CommandConsole {
  public:
    void Started(std::shared_ptr<CommandSession> session) override;
    void Ended(CommandSession& session) override;

    std::string Output() const;
    std::vector<std::string> Commands() const;  // texts of the tools started, in order
    int EndedCount() const;

    // Into the running tool's terminal; nothing when no tool runs.
    void Type(std::string_view keys);
    // As the user closing the running tool's console window.
    void Close();
    // Until the output holds the text; false after the timeout (a test's guard against hanging).
    bool WaitForOutput(std::string_view text, std::chrono::milliseconds timeout);

  private:
    void Append(std::string_view bytes);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<CommandSession> session_;
    std::unique_ptr<TerminalPump> pump_;
    std::string output_;
    std::vector<std::string> commands_;
    int ended_ = 0;
};

// The console in force; a StdoutConsole until something else is installed. Not owned; must not be
// changed while a command runs.
void SetCommandConsole(CommandConsole* console);
CommandConsole& CurrentCommandConsole();

}  // namespace kestrova

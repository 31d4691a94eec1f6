// The one way to start an external tool. At most one runs at a time; the caller either waits for
// it or lets a waiting thread of the runner report its end. The tool runs on a terminal of its own
// that the current CommandConsole shows, in the working directory the caller names: no step
// changes the directory of the program itself.
//
// The messages name the command by its text: the arguments joined by blanks unless the caller
// gives the text the user knows the command by. The tool never sees that text: the arguments go
// to it as they are, with no shell in between.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrova {

// Called with the exit code instead of the "aborted" message; on the waiting thread in
// background mode, so it may ask the user (the prompts take care of the thread).
using FailureCallback = std::function<void(std::int32_t exitCode)>;

struct ToolCommand {
    std::vector<std::string> arguments;  // the program (found through the search path) first
    std::string text;                    // as messages name it; the arguments joined when empty
    std::string workingDirectory;        // empty: the program's own
    // The step the tool does ("Synthesis"): when set, its start and its end go to the log as
    // banners, the end's saying whether it succeeded.
    std::string step;
};

// wait 1: hold the caller until the tool ends; 1 when it ended with code 0.
// Any other wait: return 1 as soon as the tool runs and report its end later.
// 0 when another command runs or the tool cannot be started (the working directory included).
int RunCommand(const ToolCommand& command, int wait, FailureCallback onFailure = {});
int RunCommand(const std::vector<std::string>& arguments, const std::string& text, int wait,
               FailureCallback onFailure = {});
int RunCommand(const std::vector<std::string>& arguments, int wait,
               FailureCallback onFailure = {});

// The arguments joined by blanks, as the messages show them by default.
std::string CommandText(const std::vector<std::string>& arguments);

// Whether a command has been started and not yet reported as ended.
bool CommandRunning();

// For a step that prepares files or the board before its command: when a command runs, says so
// as RunCommand would and returns true, so that nothing is touched for a command refused anyway.
bool RefuseWhileCommandRuns();

// The exit code of the last command: -1 from its start until its end is reported, the code then;
// 127 when it could not be started. The batch tool reads it after a background tool.
int LastExitCode();

// Until a command started in background mode has been reported, and its waiting thread is gone.
// For the batch tool before it exits, and for tests. Not from the GUI thread while the waiting
// thread may need it to show a message, and a no-op on the waiting thread itself.
void WaitForBackgroundCommand();

// A tool that runs longer than this is hung up as closing its console would; zero: no limit.
// Applies to tools started afterwards.
void SetCommandTimeLimit(std::chrono::seconds limit);

// Hangs up the running tool, if any, as closing its console does, and waits until it has ended
// and been reported; no tool starts afterwards. For a program that is itself being ended.
void EndRunningCommand();

}  // namespace kestrova

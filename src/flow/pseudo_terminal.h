// Starting a tool on a pseudo-terminal of its own: the tool's only tie to Kestrova is the
// terminal's master side and its process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kestrova {

struct StartedTool {
    enum class Failure { kNone, kTerminal, kDirectory, kProgram };

    pid_t pid = -1;
    int terminal = -1;  // master side, close-on-exec; owned by the caller
    int error = 0;      // errno of a failed start (including a failed exec in the child)
    // What could not be had: the terminal, the folder, the program.
    Failure failed = Failure::kNone;
};

// The program is found through the search path; it gets the terminal as its controlling terminal
// and as standard input, output and error, a session of its own, no other descriptor, and the
// working directory (unless empty).
StartedTool StartOnTerminal(const std::vector<std::string>& arguments,
                            const std::string& workingDirectory = {});

}  // namespace kestrova

// Starting a tool on a pseudo-terminal of its own: the tool's only tie to Kestrova is the
// terminal's master side and its process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kestrova {

struct StartedTool {
    pid_t pid = -1;
    int terminal = -1;  // master side, close-on-exec; owned by the caller
    int error = 0;      // errno of a failed start (including a failed exec in the child)
};

// The program is found through the search path; it gets the terminal as its controlling terminal
// and as standard input, output and error, a session of its own, and no other descriptor.
StartedTool StartOnTerminal(const std::vector<std::string>& arguments);

}  // namespace kestrova

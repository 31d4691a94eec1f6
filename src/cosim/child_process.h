// The co-simulation's own processes: the compilers, GHDL and the programs, started without a
// shell, each with its folder, its additions to the environment and its output where it belongs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kestrova {

struct ChildSpec {
    std::vector<std::string> arguments;  // the program (found through the search path) first
    std::string directory;               // where it runs; empty: here
    std::vector<std::string> environment;  // NAME=value, added to this process's environment
    std::string input;   // a file for standard input; empty: this process's own
    std::string output;  // a file for standard output and error; empty: this process's own
};

// The child's process id, or -1 with the reason.
pid_t StartChild(const ChildSpec& spec, std::string& error);

// Starts the child and waits for it: its wait status, or -1 with the reason.
int RunChild(const ChildSpec& spec, std::string& error);

// "exit code 3", "signal 11 (Segmentation fault)".
std::string DescribeStatus(int status);

// A child that has been waited for: it is no longer ended by EndChildren.
void ForgetChild(pid_t child);

// Kills every child started and not yet waited for, and every child started afterwards; for a
// program that is itself being ended. Safe from any thread.
void EndChildren();

}  // namespace kestrova

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "flow/tool_steps.h"

extern char** environ;

namespace kestrova {

bool OpenWithDefaultViewer(const std::string& path) {
    std::string program = "xdg-open";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace kestrova

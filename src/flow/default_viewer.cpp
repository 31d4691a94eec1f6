#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "core/paths.h"
#include "core/prompts.h"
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

void OfferToolReport(const std::string& aborted, const std::string& question,
                     const std::string& path) {
    if (!RegularFileExists(path)) {
        ShowWarning(aborted + " The tool wrote no " + path + ".");
    } else if (AskYesNo(aborted + " " + question) && !OpenWithDefaultViewer(path)) {
        ShowWarning("Can not show " + path + ": xdg-open could not be started");
    }
}

}  // namespace kestrova

/*
 * Starts programs with posix_spawnp and keeps the set of those still running, so that they can all
 * be killed when this process is being ended. StartChild adds a child to the set, and ForgetChild
 * takes it out once it has been waited for. RunChild does both around a wait; whoever calls
 * StartChild directly has to wait and call ForgetChild itself. One mutex guards the set and the
 * flag that refuses further starts.
 */
#include "cosim/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>

#include "core/format.h"

extern char** environ;

namespace kestrova {

namespace {

// The pointers lead into the strings themselves, so the vector must outlive the result and stay
// unchanged. The null at the end is what the spawn call stops at.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    // The child carries out the actions in the order they are added. The change of folder comes
    // first, so relative input and output paths are taken from the new folder; descriptor 2 is
    // duplicated from 1 only after 1 has been opened.
    bool Prepare(const ChildSpec& spec) {
        if (!spec.directory.empty() &&
            posix_spawn_file_actions_addchdir_np(&actions_, spec.directory.c_str()) != 0) {
            return false;
        }
        if (!spec.input.empty() &&
            posix_spawn_file_actions_addopen(&actions_, 0, spec.input.c_str(), O_RDONLY, 0) != 0) {
            return false;
        }
        if (!spec.output.empty()) {
            // A link in its place is not written through (the caller has removed what was there).
            return posix_spawn_file_actions_addopen(&actions_, 1, spec.output.c_str(),
                                                    O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                                    0644) == 0 &&
                   posix_spawn_file_actions_adddup2(&actions_, 1, 2) == 0;
        }
        return true;
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

// The children alive, so that a program that is being ended ends them too.
std::mutex childrenMutex;
std::set<pid_t> children;
// Set once by EndChildren and not reset: from then on StartChild refuses.
bool ending = false;

// The children start with no signal blocked and the ending signals at their default: the batch
// program blocks them for a thread of its own, and a child would inherit that.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        // Without these flags the spawn call would ignore the mask and the set given above.
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

}  // namespace

void ForgetChild(pid_t child) {
    const std::lock_guard<std::mutex> lock(childrenMutex);
    children.erase(child);
}

void EndChildren() {
    const std::lock_guard<std::mutex> lock(childrenMutex);
    ending = true;
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
    }
}

pid_t StartChild(const ChildSpec& spec, std::string& error) {
    // Copies, because the spawn call wants pointers to writable characters and the spec is const.
    std::vector<std::string> arguments = spec.arguments;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), spec.environment.begin(), spec.environment.end());
    FileActions actions;
    if (arguments.empty() || !actions.Prepare(spec)) {
        error = "cannot prepare the start of " + (arguments.empty() ? "a program" : arguments[0]);
        return -1;
    }
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const SpawnAttributes attributes;
    // Held from the check of the flag until the child is in the set. EndChildren therefore runs
    // either before, and the start is refused, or after, and finds the child; none slips through
    // between.
    const std::lock_guard<std::mutex> lock(childrenMutex);
    if (ending) {
        error = "the program is ending";
        return -1;
    }
    pid_t child = -1;
    // The call returns the error number itself, so the message uses that and not errno.
    const int failure =
        posix_spawnp(&child, argv[0], actions.Get(), attributes.Get(), argv.data(), envp.data());
    if (failure != 0) {
        error = "cannot start " + arguments[0] + ": " + std::strerror(failure);
        return -1;
    }
    children.insert(child);
    return child;
}

int RunChild(const ChildSpec& spec, std::string& error) {
    const pid_t child = StartChild(spec, error);
    if (child < 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ForgetChild(child);
            // The first argument exists: StartChild has already refused an empty list.
            error = "lost the process of " + spec.arguments[0];
            return -1;
        }
    }
    ForgetChild(child);
    return status;
}

// Takes the raw status from waitpid, not an exit code: an exit with 3 arrives as 768 and becomes
// "exit code 3".
std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return Format("signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    }
    return Format("exit code %d", WEXITSTATUS(status));
}

}  // namespace kestrova

/*
 * Gives tests surroundings they can change freely and puts them back afterwards. The fixture
 * redirects the process-wide log and prompts to its own members, scratch objects own temporary
 * directories and remove them, and an installation object swaps FilesDir for its lifetime. Code
 * that depends on permissions runs in a forked child, whose exit status carries the result back.
 */
#include "support/test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrova::testing {

void KestrovaTest::SetUp() {
    Log.Reset();
    Log.SetSink(&log_);
    Log.Open();
    SetPrompts(&prompts_);
    FailureFlag = 0;
}

void KestrovaTest::TearDown() {
    // The log and the prompts still refer to this fixture's members, so they are detached before
    // those are destroyed.
    Log.Reset();
    SetPrompts(nullptr);
    FailureFlag = 0;
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory");
    }
    path_ = pattern + "/";
}

ScratchDirectory::~ScratchDirectory() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string ScratchDirectory::Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = path_ + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path.string();
}

ScratchInstallation::ScratchInstallation() : savedFilesDir_(FilesDir) {
    root_.Write("files/quartus_project_directory/design.qsf", "settings");
    root_.Write("files/quartus_project_directory/sub/x.v", "x");
    FilesDir = root_.Path() + "files/";
}

ScratchInstallation::~ScratchInstallation() { FilesDir = savedFilesDir_; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int RunUnprivileged(const std::vector<std::string>& paths, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const std::string& path : paths) {
            if (::lchown(path.c_str(), kNobody, kNobody) != 0) {
                return -1;
            }
        }
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // Groups go first: once setuid has given up root, the process may no longer change them.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                     ::setuid(kNobody) != 0)) {
            ::_exit(255);
        }
        ::_exit(body() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    // Only the low eight bits of the body's result survive, so 256 comes back as 0 and -1 as 255.
    return WEXITSTATUS(status);
}

std::string SourceDir() {
    const char* dir = std::getenv("KESTROVA_SOURCE_DIR");
    return dir != nullptr ? dir : KESTROVA_SOURCE_DIR;
}

}  // namespace kestrova::testing

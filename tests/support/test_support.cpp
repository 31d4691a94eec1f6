#include "support/test_support.h"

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

std::string SourceDir() {
    const char* dir = std::getenv("KESTROVA_SOURCE_DIR");
    return dir != nullptr ? dir : KESTROVA_SOURCE_DIR;
}

}  // namespace kestrova::testing

#include "core/installation.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/message_log.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "core/prompts.h"

namespace kestrova {

std::string FilesDir;

int CheckInstallation() {
    const char* value = std::getenv("KESTROVA_DIR");
    if (value == nullptr) {
        ShowWarning(
            "The environment variable KESTROVA_DIR is not found. Please set it to the Kestrova "
            "main directory.");
        return 0;
    }
    FilesDir = std::string(value) + "/files/";
    if (DirectoryExists(FilesDir)) {
        return 1;
    }
    ShowWarning(
        "The environment variable KESTROVA_DIR contains a non-existing directory name. Please set "
        "it to the Kestrova main directory.");
    return 0;
}

namespace {

struct Entry {
    std::string name;
    bool isDirectory;
};

// Symbolic links to directories are copied as files would be, never followed into: a link that
// points back up the tree must not make the copy endless.
bool ListEntries(const std::string& directory, std::vector<Entry>& entries) {
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    if (error) {
        errno = error.value();
        return false;
    }
    for (const auto& item : it) {
        std::error_code statusError;
        const bool isDirectory = item.is_directory(statusError) && !item.is_symlink(statusError);
        entries.push_back({item.path().filename().string(), isDirectory});
    }
    return true;
}

}  // namespace

bool CopyFileReported(const std::string& from, const std::string& to,
                      const std::string& projectFolder) {
    Log.Write("\nCopying ");
    Log.WriteText(from);
    Log.Write("\n     to ");
    Log.WriteText(to);
    Log.Write("...\n");
    OutputOptions options;
    options.projectFolder = projectFolder;
    const OutputResult result = CopyOutputFile(from, to, options);
    if (!result.Ok()) {
        Log.WriteText("File can not be copied: " + result.reason + "\n");
        return false;
    }
    return true;
}

namespace {

// False only when the copy had to stop: a directory could not be made or listed. A file that
// could not be copied is logged, flagged and counted, and the copy goes on with the rest.
bool CopyTree(const std::string& destination, const std::string& source,
              const std::string& projectFolder, int& failedFiles) {
    if (!DirectoryExists(destination) && !MakeDirectory(destination)) {
        ShowWarning("Can not create directory " + destination + ": " + SystemError(errno));
        return false;
    }
    std::vector<Entry> entries;
    if (!ListEntries(source, entries)) {
        ShowWarning("Invalid search: " + source + ": " + SystemError(errno));
        return false;
    }
    for (const Entry& entry : entries) {
        if (!entry.isDirectory) {
            if (!CopyFileReported(JoinPath(source, entry.name), JoinPath(destination, entry.name),
                                  projectFolder)) {
                FailureFlag = 1;
                ++failedFiles;
            }
        } else if (!CopyTree(JoinPath(destination, entry.name + "/"),
                             JoinPath(source, entry.name + "/"), projectFolder, failedFiles)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int CopyDirectory(const std::string& destination, const std::string& source,
                  const std::string& projectFolder) {
    int failedFiles = 0;
    return CopyTree(destination, source, projectFolder, failedFiles) && failedFiles == 0 ? 1 : 0;
}

}  // namespace kestrova

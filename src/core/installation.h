// The installation tree named by KESTROVA_DIR and the recursive copy of its ready-made directories.
#pragma once

#include <string>

namespace kestrova {

// KESTROVA_DIR followed by "/files/"; set by CheckInstallation.
extern std::string FilesDir;

// Checks KESTROVA_DIR and sets FilesDir; tells the user why when it fails.
int CheckInstallation();

// Copies one file over the destination with the copy lines in the log; false, after logging
// "File can not be copied", when it fails. The caller records the failure as its own.
bool CopyFileReported(const std::string& from, const std::string& to);

// Copies the source directory's files and sub-directories into the destination, recursively;
// both end with a separator. Each file is logged; 1 only while FailureFlag is 0.
int CopyDirectory(const std::string& destination, const std::string& source);

}  // namespace kestrova

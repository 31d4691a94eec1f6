// The installation tree named by KESTROVA_DIR and the recursive copy of its ready-made directories.
#pragma once

#include <string>

namespace kestrova {

// KESTROVA_DIR followed by "/files/"; set by CheckInstallation.
extern std::string FilesDir;

// Checks KESTROVA_DIR and sets FilesDir; tells the user why when it fails.
int CheckInstallation();

// Copies one file over the destination with the copy lines in the log; false, after logging
// "File can not be copied" and why, when it fails. The caller records the failure as its own.
// With a project folder the destination is an output of the project (see project_output.h).
bool CopyFileReported(const std::string& from, const std::string& to,
                      const std::string& projectFolder = {});

// Copies the source directory's files and sub-directories into the destination, recursively;
// both end with a separator. Each file is logged; a file that cannot be copied sets FailureFlag.
// 1 when every file of this copy was copied, whatever failed before it.
int CopyDirectory(const std::string& destination, const std::string& source,
                  const std::string& projectFolder = {});

}  // namespace kestrova

// The temporaries that whole-file writes go through: a short name beside the target, so that a
// target whose name is near the system's limit still gets one, made with the writer's process id so
// that a later run can tell a leftover from a file another process is still writing.
#pragma once

#include <string>

namespace kestrova {

// Creates a new file ".kst<pid>-<n>" in the folder of the path (O_EXCL); its descriptor, or -1
// with errno set. The temporary's path goes to temporary.
int CreateTemporaryBeside(const std::string& path, std::string& temporary);

// Removes the temporaries in the folder (ending with a separator) that a killed run left: those of
// processes that no longer exist. Each folder is swept once per process.
void SweepStaleTemporaries(const std::string& folder);

}  // namespace kestrova

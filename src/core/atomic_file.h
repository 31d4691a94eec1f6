#pragma once

#include <string>
#include <string_view>

namespace kestrova {

enum class WriteResult { kOk, kCannotCreate, kCannotWrite };

// Writes the bytes to a new file beside the target and renames it over the target only when the
// whole write succeeded, so that a failed write never destroys what the target held. A new file
// gets the permissions the umask allows; a replaced file keeps its own.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kestrova

#pragma once

#include <string>
#include <string_view>

namespace kestrova {

enum class WriteResult { kOk, kCannotCreate, kCannotWrite };

// Saves the bytes as a careful editor does. The text goes to a new file beside the target, which
// is renamed over it only when the whole write succeeded, so a failed write never destroys what
// the target held. A symbolic link is saved through to the file it names; a replaced file keeps
// its permission bits (and, where allowed, its owner). A target that a plain open for writing
// would refuse (read-only, a directory) is refused with kCannotCreate. Where no new file can be
// made beside a writable target, the target is rewritten in place, with room reserved first so
// that a full disk leaves it as it was. Devices and pipes are written through.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kestrova

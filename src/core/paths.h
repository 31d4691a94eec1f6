// Small path operations shared by the whole program. Directory paths end with a separator and are
// formed by appending names; "/" and "\" are both taken as separators when a path is split.
#pragma once

#include <string>

namespace kestrova {

// The directory followed directly by the name; the directory already ends with a separator.
std::string JoinPath(const std::string& directory, const std::string& name);

// The text after the last "/" or "\"; the whole path when it has neither.
std::string FileNamePart(const std::string& path);

// Up to and including the last "/" or "\"; empty when the path has neither.
std::string DirectoryPart(const std::string& path);

// The text after the last "." of the file name; empty when the file name has none.
std::string ExtensionOf(const std::string& path);

// The path with its extension replaced, or "." and the extension added when it has none.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The path, which ends with a separator, names an existing directory.
int DirectoryExists(const std::string& path);

// The path names an existing regular file (a link to one counts); never throws.
bool RegularFileExists(const std::string& path);

// Creates one directory; an existing directory counts as success.
bool MakeDirectory(const std::string& path);

// Relative paths are taken from the current directory; "." and ".." are folded away.
std::string MakeAbsolute(const std::string& path);

}  // namespace kestrova

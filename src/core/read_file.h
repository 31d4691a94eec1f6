#pragma once

#include <string>

namespace kestrova {

// Reads the whole file into bytes; false when it cannot be opened or a read fails (a directory, a
// device error, a file that vanished). Never throws. Opening does not wait for a writer of a named
// pipe: a pipe without one reads as empty. On failure errno says why.
// With spare, the bytes keep room for that many more after them, so that a reader that ends them
// with a few marks of its own needs no second buffer.
bool ReadWholeFile(const std::string& path, std::string& bytes, size_t spare = 0);

}  // namespace kestrova

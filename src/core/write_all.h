#pragma once

#include <string_view>

namespace kestrova {

// Writes every byte to the descriptor, going on after a signal and after a short write; false at
// the first write that fails.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kestrova

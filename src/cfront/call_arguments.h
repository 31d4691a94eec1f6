// Where the arguments of a call stand in the source, found by reading the bytes as C does (nested
// brackets, literals and comments).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrova {

struct CallArgument {
    size_t begin = 0;  // its first byte
    size_t end = 0;    // just after its last byte; blanks and comments around it are not its own
};

struct CallArguments {
    size_t open = 0;                      // the "(" after the callee
    size_t close = 0;                     // its ")"
    std::vector<CallArgument> arguments;  // none for "()"
};

// The arguments of the call whose callee's name ends just before nameEnd (0-based offsets); none
// when no "(" follows the name or the list does not end.
std::optional<CallArguments> ScanCallArguments(std::string_view source, size_t nameEnd);

}  // namespace kestrova

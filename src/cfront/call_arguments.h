// Where the arguments of a call, and the body of a macro, stand in the source, found by reading
// the bytes as C does (nested brackets, literals, comments, continued lines).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

struct MacroBody {
    std::string name;
    size_t begin = 0;  // after the name, and after the parameter list of a function-like macro
    size_t end = 0;    // the line break that ends the directive, or the end of the source
    std::vector<std::string> parameters;  // a function-like macro's
};

// The body of the #define that begins at directiveStart (its first blank or its "#"); none when
// no #define stands there.
std::optional<MacroBody> FindMacroBody(std::string_view source, size_t directiveStart);

inline bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The offset of the next identifier at or after from, literals, comments and numbers passed
// over; npos at the end.
size_t NextWord(std::string_view source, size_t from);

// The first byte after blanks and comments from from; '\0' at the end.
char NextNonBlank(std::string_view source, size_t from);

}  // namespace kestrova

// Text that goes into a generated Tcl script as one word, whatever it holds.
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The text as a double-quoted Tcl word: "\", '"', "$", "[" and "]" escaped, so that no command or
// variable is substituted, and control characters written as escapes, so that the word stays on
// its line (a comment holding it ends where it should). Bytes from 128 on stay as they are: Tcl
// reads and names files in one encoding, so they come back the same bytes.
std::string TclWord(std::string_view text);

}  // namespace kestrova

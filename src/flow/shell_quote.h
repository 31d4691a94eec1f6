#pragma once

#include <string>

namespace kestrova {

// The text as one word for bash, taken literally: blanks, quotes and dollar signs included.
std::string ShellQuote(const std::string& text);

}  // namespace kestrova

// Where a parse stopped, as compilers show it: "file:line:column:", the line, a caret under the
// token.
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// source: the file's bytes; position: the 1-based byte of the token in them; macro: the macro
// whose expansion made the token, which then stands at the macro's invocation.
std::string ParseErrorDetail(std::string_view source, const std::string& file, int position,
                             const std::string& token, const std::string& macro = "");

}  // namespace kestrova

/*
 * Turns a byte position into a compiler-style message with the line, the column and a caret.
 */
#include "cfront/parse_error.h"

#include <algorithm>

#include "core/format.h"

namespace kestrova {

std::string ParseErrorDetail(std::string_view source, const std::string& file, int position,
                             const std::string& token, const std::string& macro) {
    const std::string stop =
        "the C parser stops at \"" + token + "\"" +
        (macro.empty() ? std::string() : " in the expansion of the macro " + macro);
    // One past the last byte is allowed, for an error at the end of the input; any other position
    // outside the text gives the message without a place.
    if (position < 1 || static_cast<size_t>(position) > source.size() + 1) {
        return Format("Error: %s: %s\n", file.c_str(), stop.c_str());
    }
    const size_t at = static_cast<size_t>(position) - 1;
    const size_t lineStart = source.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t begin = lineStart == std::string_view::npos || at == 0 ? 0 : lineStart + 1;
    size_t end = source.find('\n', at);
    end = end == std::string_view::npos ? source.size() : end;
    std::string_view line = source.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const long lineNumber = 1 + std::count(source.begin(), source.begin() + begin, '\n');
    // Tabs stay tabs under the line, so that the caret lands under the token whatever their width.
    std::string under(source.substr(begin, std::min(at, begin + line.size()) - begin));
    for (char& c : under) {
        c = c == '\t' ? '\t' : ' ';
    }
    constexpr size_t kLongest = 240;
    // Long lines are cut; a token further right gets a caret without indent, and the column tells
    // its place.
    const std::string shown(line.substr(0, kLongest));
    return Format("Error: %s:%ld:%zu: %s\n%s\n%s^\n", file.c_str(), lineNumber, at - begin + 1,
                  stop.c_str(), shown.c_str(),
                  under.size() <= kLongest ? under.c_str() : "");
}

}  // namespace kestrova

#include "generate/tcl_word.h"

#include "core/format.h"

namespace kestrova {

std::string TclWord(std::string_view text) {
    std::string word = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
            case '"':
            case '$':
            case '[':
            case ']':
                word += '\\';
                word += c;
                break;
            case '\n':
                word += "\\n";
                break;
            case '\r':
                word += "\\r";
                break;
            case '\t':
                word += "\\t";
                break;
            default:
                // \u takes exactly four digits, where \x would run on into following hex digits.
                word += byte < 0x20 || byte == 0x7f ? Format("\\u%04x", byte) : std::string(1, c);
        }
    }
    return word + "\"";
}

}  // namespace kestrova

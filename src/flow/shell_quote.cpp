/*
 * Wraps text in single quotes, each inner quote written as '\'': it's becomes 'it'\''s', empty
 * text ''.
 */
#include "flow/shell_quote.h"

namespace kestrova {

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace kestrova

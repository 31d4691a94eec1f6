#include "generate/vhdl_ports.h"

#include <cctype>

namespace kestrova {

namespace {

bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool IsPunctuation(char c) { return c == '(' || c == ')' || c == ';' || c == ':' || c == ','; }

// Lower case, "--" comments gone, every run of blanks one space, none beside punctuation. String
// and character literals do not occur in port clauses but "--" inside them would be kept whole.
std::string Folded(std::string_view vhdl) {
    std::string out;
    out.reserve(vhdl.size());
    bool pendingBlank = false;
    for (size_t i = 0; i < vhdl.size(); ++i) {
        const char c = vhdl[i];
        if (c == '-' && i + 1 < vhdl.size() && vhdl[i + 1] == '-') {
            while (i < vhdl.size() && vhdl[i] != '\n') {
                ++i;
            }
            pendingBlank = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !out.empty() && !IsPunctuation(c) && !IsPunctuation(out.back())) {
            out.push_back(' ');
        }
        pendingBlank = false;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// The position of the word in the text at or after from, as a whole word; npos when absent.
size_t FindWord(const std::string& text, std::string_view word, size_t from) {
    for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
        const size_t end = at + word.size();
        if (startsWord && (end == text.size() || !IsWordByte(text[end]))) {
            return at;
        }
    }
    return std::string::npos;
}

}  // namespace

std::optional<std::string> EntityPorts(std::string_view vhdl) {
    const std::string text = Folded(vhdl);
    const size_t entity = FindWord(text, "entity", 0);
    if (entity == std::string::npos) {
        return std::nullopt;
    }
    const size_t port = FindWord(text, "port", entity);
    const size_t end = FindWord(text, "end", entity);
    if (port == std::string::npos || (end != std::string::npos && end < port)) {
        return std::nullopt;
    }
    size_t open = port + 4;
    while (open < text.size() && text[open] == ' ') {
        ++open;
    }
    if (open >= text.size() || text[open] != '(') {
        return std::nullopt;
    }
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (depth == 0) {
            return text.substr(port, i + 1 - port);
        }
    }
    return std::nullopt;
}

}  // namespace kestrova

/*
 * Scans C source text byte by byte, without tokens or a parser, to find where a call's arguments
 * and a macro's body begin and end. Results are offsets into the caller's text, which therefore
 * stay valid only for that same text; just macro and parameter names are copied. SkipSpace and
 * SkipLiteral do the stepping for the public functions, so a bracket, comma or quote inside a
 * comment or literal is not taken for code. Nothing is kept between calls.
 */
#include "cfront/call_arguments.h"

#include <algorithm>
#include <cctype>

namespace kestrova {

namespace {

// Where a «//» comment ends: its line's break, unless a backslash continues the line.
size_t LineCommentEnd(std::string_view s, size_t at) {
    for (size_t end = s.find('\n', at); end != std::string_view::npos; end = s.find('\n', end + 1)) {
        // Steps back over the "\r" of a "\r\n" break, so the byte tested for a continuing
        // backslash is the one before the whole break.
        const size_t last = end > 0 && s[end - 1] == '\r' ? end - 1 : end;
        if (last == 0 || s[last - 1] != '\\') {
            return end;
        }
    }
    return s.size();
}

// Blanks, line continuations and comments from at; the offset of what follows them.
size_t SkipSpace(std::string_view s, size_t at) {
    while (at < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[at])) != 0) {
            ++at;
        } else if (s[at] == '\\' && at + 1 < s.size() && (s[at + 1] == '\n' || s[at + 1] == '\r')) {
            // Passes only the backslash; the line break after it is a blank for the next round,
            // "\r\n" included.
            ++at;
        } else if (s.compare(at, 2, "/*") == 0) {
            const size_t end = s.find("*/", at + 2);
            at = end == std::string_view::npos ? s.size() : end + 2;
        } else if (s.compare(at, 2, "//") == 0) {
            at = std::min(s.size(), LineCommentEnd(s, at) + 1);
        } else {
            break;
        }
    }
    return at;
}

// The offset just after the string or character literal that opens at at.
size_t SkipLiteral(std::string_view s, size_t at) {
    const char quote = s[at];
    for (++at; at < s.size(); ++at) {
        if (s[at] == '\\') {
            // Skips the escaped byte, so \" does not close the string. When a backslash is the
            // last byte of the text, the result is one past its size, so callers must compare with
            // < or clamp.
            ++at;
        } else if (s[at] == quote || s[at] == '\n') {
            return at + 1;
        }
    }
    return at;
}

}  // namespace

// In "f(a, g(b, c))" with nameEnd 1, open is 1, the arguments are [2, 3) and [5, 12), and close is
// 12: the comma at 8 is met at depth 1 and stays inside the second.
std::optional<CallArguments> ScanCallArguments(std::string_view source, size_t nameEnd) {
    CallArguments call;
    call.open = SkipSpace(source, nameEnd);
    if (call.open >= source.size() || source[call.open] != '(') {
        return std::nullopt;
    }
    std::optional<CallArgument> current;
    const auto finish = [&] {
        if (current) {
            call.arguments.push_back(*current);
        }
        current.reset();
    };
    int depth = 0;
    for (size_t at = call.open + 1; at < source.size();) {
        const size_t next = SkipSpace(source, at);
        if (next != at) {
            at = next;
            continue;
        }
        const char c = source[at];
        // Tested before depth changes, since the call's own ")" arrives at depth 0 and must not be
        // counted.
        if (depth == 0 && (c == ')' || c == ',')) {
            finish();
            if (c == ')') {
                call.close = at;
                return call;
            }
            ++at;
            continue;
        }
        if (!current) {
            current = CallArgument{at, at};
        }
        if (c == '"' || c == '\'') {
            at = SkipLiteral(source, at);
        } else {
            depth += c == '(' || c == '[' || c == '{'   ? 1
                     : c == ')' || c == ']' || c == '}' ? -1
                                                        : 0;
            ++at;
        }
        // Moves only past bytes that belong to the argument, so trailing blanks and comments are
        // left out.
        current->end = at;
    }
    return std::nullopt;
}

std::optional<MacroBody> FindMacroBody(std::string_view source, size_t directiveStart) {
    size_t at = SkipSpace(source, directiveStart);
    if (at >= source.size() || source[at] != '#') {
        return std::nullopt;
    }
    at = SkipSpace(source, at + 1);
    constexpr std::string_view kDefine = "define";
    if (source.compare(at, kDefine.size(), kDefine) != 0) {
        return std::nullopt;
    }
    at = SkipSpace(source, at + kDefine.size());
    MacroBody body;
    const size_t nameStart = at;
    while (at < source.size() && IsWordByte(source[at])) {
        ++at;
    }
    body.name = std::string(source.substr(nameStart, at - nameStart));
    // Only a "(" touching the name opens parameters: "#define A (x)" has none, and its body begins
    // at the blank after A.
    if (at < source.size() && source[at] == '(') {
        const size_t close = std::min(source.find(')', at), source.size());
        // The text is cut at the ")" so that NextWord cannot run into the body; "..." holds no
        // word and adds no parameter.
        for (size_t word = NextWord(source.substr(0, close), at + 1); word != std::string_view::npos;
             word = NextWord(source.substr(0, close), word)) {
            const size_t start = word;
            while (word < close && IsWordByte(source[word])) {
                ++word;
            }
            body.parameters.emplace_back(source.substr(start, word - start));
        }
        at = close == source.size() ? close : close + 1;
    }
    body.begin = at;
    while (at < source.size() && source[at] != '\n') {
        // A block comment may span lines, and the breaks inside it do not end the directive.
        if (source.compare(at, 2, "/*") == 0) {
            const size_t end = source.find("*/", at + 2);
            at = end == std::string_view::npos ? source.size() : end + 2;
        } else if (source[at] == '\\' && at + 1 < source.size() &&
                   (source[at + 1] == '\n' || source[at + 1] == '\r')) {
            // Passes the backslash and its whole break, three bytes for "\r\n", or the loop would
            // stop at the "\n".
            at +=
                source[at + 1] == '\r' && at + 2 < source.size() && source[at + 2] == '\n' ? 3 : 2;
        } else if (source[at] == '"' || source[at] == '\'') {
            at = SkipLiteral(source, at);
        } else {
            ++at;
        }
    }
    body.end = std::min(at, source.size());
    return body;
}

size_t NextWord(std::string_view source, size_t from) {
    size_t at = from;
    while (at < source.size()) {
        const size_t next = SkipSpace(source, at);
        if (next != at) {
            at = next;
            continue;
        }
        const char c = source[at];
        if (c == '"' || c == '\'') {
            at = SkipLiteral(source, at);
        } else if (c >= '0' && c <= '9') {
            // Takes letters and dots with the digits, so 0x1F or 10UL does not yield a word such
            // as x1F or UL.
            while (at < source.size() && (IsWordByte(source[at]) || source[at] == '.')) {
                ++at;
            }
        } else if (IsWordByte(c)) {
            return at;
        } else {
            ++at;
        }
    }
    return std::string_view::npos;
}

char NextNonBlank(std::string_view source, size_t from) {
    const size_t at = SkipSpace(source, from);
    return at < source.size() ? source[at] : '\0';
}

}  // namespace kestrova

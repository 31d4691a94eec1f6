// Cuts out of the source what a separate compilation of one function needs: everything before
// the first definition, then each definition up to the named one that the named one reaches,
// with the text between a dropped definition and the next one. Lines end in CR LF. A function of
// an included «.c» file comes with its «#include», as the functions it reaches there do.

#include "cfront/cfront.h"
#include "core/read_file.h"

namespace kestrova {

namespace {

// Reads the source as a text-mode read would see it: CR LF pairs are single line breaks.
class SourceLines {
public:
    explicit SourceLines(std::string text) : text_(std::move(text)) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                lineStarts_.push_back(i + 1);
            }
        }
    }

    // Copies from the current position to the end of line `last` (inclusive).
    void CopyThrough(int last, std::string& out) {
        while (position_ < text_.size() && line_ <= last) {
            const char c = text_[position_++];
            if (c == '\n') {
                out += "\r\n";
                ++line_;
            } else {
                out += c;
            }
        }
    }

    // Goes to the beginning of line `line`.
    void SkipTo(int line) {
        const size_t index = line > 1 ? static_cast<size_t>(line - 1) : 0;
        position_ = index < lineStarts_.size() ? lineStarts_[index] : text_.size();
        line_ = line;
    }

private:
    std::string text_;
    std::vector<size_t> lineStarts_;
    size_t position_ = 0;
    int line_ = 1;
};

bool ReadTextFile(const std::string& path, std::string& text) {
    std::string raw;
    if (!ReadWholeFile(path, raw)) {
        return false;
    }
    text.reserve(raw.size());
    // The cut source lands inside another file, where a byte order mark is no longer first.
    for (size_t i = HasByteOrderMark(raw) ? kByteOrderMark.size() : 0; i < raw.size(); ++i) {
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) {
            text.push_back(raw[i]);
        }
    }
    return true;
}

}  // namespace

bool ExtractFunctionSource(CProgram& program, std::string& buffer, const std::string& functionName,
                           const std::string& sourcePath) {
    CFuncDef* target = program.Find(functionName);
    if (target == nullptr) {
        return false;
    }
    MarkReachable(program, *target);
    std::string text;
    if (!ReadTextFile(sourcePath, text)) {
        return false;
    }
    SourceLines source(std::move(text));
    std::string out;
    std::vector<const CFuncDef*> own;
    for (const CFuncDef& function : program.functions) {
        // An included target ends the source at its «#include»; what follows is not needed.
        if (target->Included() && !function.Included() &&
            function.start_line > target->include_line) {
            break;
        }
        if (!function.Included()) {
            own.push_back(&function);
        }
    }
    if (!own.empty()) {
        source.CopyThrough(own.front()->start_line - 1, out);
    }
    for (size_t i = 0; i < own.size(); ++i) {
        if (own[i]->marked) {
            source.CopyThrough(own[i]->end_line, out);
        } else if (i + 1 < own.size()) {
            source.SkipTo(own[i]->end_line + 1);
            source.CopyThrough(own[i + 1]->start_line - 1, out);
        } else if (target->Included()) {
            source.SkipTo(own[i]->end_line + 1);
        }
        if (own[i] == target) {
            break;
        }
    }
    if (target->Included()) {
        source.CopyThrough(target->include_line, out);
    }
    buffer = std::move(out);
    return true;
}

}  // namespace kestrova

#include "flow/tool_output.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/paths.h"

namespace kestrova {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A word followed by a colon: «error:» but not «errors:» nor «terror:».
bool HasTag(const std::string& lower, std::string_view tag) {
    for (size_t at = lower.find(tag); at != std::string::npos; at = lower.find(tag, at + 1)) {
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        if (startsWord) {
            return true;
        }
    }
    return false;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Digits at the start of the text, and what follows them.
std::optional<int> Number(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

bool IsFile(const std::filesystem::path& path) { return RegularFileExists(path.string()); }

// The named path without what climbs out of the folder: «../src/a.c» ends «src/a.c» wherever it is.
std::filesystem::path TailOf(std::string_view named) {
    std::filesystem::path tail;
    for (const std::filesystem::path& part : std::filesystem::path(named).lexically_normal()) {
        if (part != ".." && part != "." && !part.has_root_path()) {
            tail /= part;
        }
    }
    return tail;
}

bool EndsWith(const std::filesystem::path& path, const std::filesystem::path& tail) {
    auto at = path.end();
    for (auto part = tail.end(); part != tail.begin();) {
        --part;
        if (at == path.begin() || *--at != *part) {
            return false;
        }
    }
    return true;
}

}  // namespace

ToolLineKind ClassifyToolLine(std::string_view line) {
    const std::string_view text = TrimLeft(line);
    const std::string lower = Lower(text);
    if (HasTag(lower, "error:") || HasTag(lower, "fatal error") || text.starts_with("ERROR") ||
        HasTag(lower, "undefined reference to") || HasTag(lower, "command not found") ||
        HasTag(lower, "no such file or directory")) {
        return ToolLineKind::kError;
    }
    if (HasTag(lower, "warning:") || text.starts_with("Warning") || text.starts_with("WARNING")) {
        return ToolLineKind::kWarning;
    }
    if (HasTag(lower, "note:")) {
        return ToolLineKind::kNote;
    }
    return ToolLineKind::kPlain;
}

std::optional<FileReference> FindFileReference(std::string_view line) {
    std::string_view text = TrimLeft(line);
    for (std::string_view prefix : {"In file included from ", "from "}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
        }
    }
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
        return std::nullopt;
    }
    FileReference reference;
    reference.path = std::string(text.substr(0, colon));
    if (reference.path.find_first_of(" \t") != std::string::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(colon + 1);
    const std::optional<int> number = Number(rest);
    if (!number || *number <= 0 || rest.empty() || (rest.front() != ':' && rest.front() != ',')) {
        return std::nullopt;
    }
    reference.line = *number;
    rest.remove_prefix(1);
    if (const std::optional<int> column = Number(rest);
        column && !rest.empty() && rest.front() == ':') {
        reference.column = *column;
    }
    return reference;
}

LocatedFile LocateNamedFile(const std::filesystem::path& workingDirectory, std::string_view named) {
    namespace fs = std::filesystem;
    if (named.empty()) {
        return {};
    }
    const fs::path asWritten = workingDirectory / fs::path(named);
    if (IsFile(asWritten)) {
        return {asWritten.lexically_normal()};
    }
    const fs::path tail = TailOf(named);
    if (tail.empty()) {
        return {};
    }
    constexpr int kDeepest = 3;
    constexpr int kMostEntries = 20000;  // a working folder that is a home folder is not walked
    LocatedFile located;
    std::error_code error;
    fs::recursive_directory_iterator entry(workingDirectory,
                                           fs::directory_options::skip_permission_denied, error);
    for (int seen = 0; !error && entry != fs::recursive_directory_iterator() && seen < kMostEntries;
         entry.increment(error), ++seen) {
        if (entry.depth() >= kDeepest) {
            entry.disable_recursion_pending();
        }
        if (entry->path().filename() != tail.filename() || !IsFile(entry->path()) ||
            !EndsWith(entry->path(), tail)) {
            continue;
        }
        if (located.path) {
            return {std::nullopt, true};
        }
        located.path = entry->path();
    }
    return located;
}

}  // namespace kestrova

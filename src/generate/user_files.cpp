#include "generate/user_files.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "core/format.h"
#include "core/project_output.h"
#include "core/read_file.h"

namespace kestrova {

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

UserFileRecord::UserFileRecord(std::string folder) : folder_(std::move(folder)) {
    std::string text;
    if (!ReadWholeFile(folder_ + kFileName, text)) {
        return;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t blank = line.find(' ');
        if (line.empty() || line[0] == '#' || blank == std::string::npos) {
            continue;
        }
        std::uint64_t sum = 0;
        if (std::sscanf(line.c_str(), "%" SCNx64, &sum) == 1) {
            sums_[line.substr(blank + 1)] = sum;
        }
    }
}

std::string UserFileRecord::Key(const std::string& path) const {
    return path.rfind(folder_, 0) == 0 ? path.substr(folder_.size()) : path;
}

std::optional<std::uint64_t> UserFileRecord::Written(const std::string& path) const {
    const auto found = sums_.find(Key(path));
    if (found == sums_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void UserFileRecord::Remember(const std::string& path, std::string_view bytes) {
    std::uint64_t& sum = sums_[Key(path)];
    const std::uint64_t now = Checksum(bytes);
    changed_ = changed_ || sum != now;
    sum = now;
}

bool UserFileRecord::Save(const OutputOptions& options, std::string& reason) {
    if (!changed_) {
        return true;
    }
    std::string text =
        "# What Kestrova last wrote into the files it writes for you to edit (FNV-1a checksums).\n"
        "# A file whose checksum differs is yours: Kestrova never replaces it.\n";
    for (const auto& [name, sum] : sums_) {
        text += Format("%016" PRIx64 " %s\n", sum, name.c_str());
    }
    const OutputResult result = WriteOutputFile(folder_ + kFileName, text, options);
    reason = result.reason;
    changed_ = !result.Ok();
    return result.Ok();
}

}  // namespace kestrova

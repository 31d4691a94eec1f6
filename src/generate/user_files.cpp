#include "generate/user_files.h"

#include <algorithm>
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
            sums_[line.substr(blank + 1)].push_back(sum);
        }
    }
}

std::string UserFileRecord::Key(const std::string& path) const {
    return path.rfind(folder_, 0) == 0 ? path.substr(folder_.size()) : path;
}

bool UserFileRecord::WroteThere(const std::string& path, std::string_view bytes) const {
    const auto found = sums_.find(Key(path));
    if (found == sums_.end()) {
        return false;
    }
    const std::uint64_t sum = Checksum(bytes);
    return std::find(found->second.begin(), found->second.end(), sum) != found->second.end();
}

bool UserFileRecord::Knows(const std::string& path) const { return sums_.count(Key(path)) != 0; }

void UserFileRecord::Expect(const std::string& path, std::string_view bytes) {
    std::vector<std::uint64_t>& sums = sums_[Key(path)];
    const std::uint64_t sum = Checksum(bytes);
    if (std::find(sums.begin(), sums.end(), sum) == sums.end()) {
        sums.push_back(sum);
        changed_ = true;
    }
}

void UserFileRecord::Settle(const std::string& path, std::string_view bytes) {
    std::vector<std::uint64_t>& sums = sums_[Key(path)];
    const std::vector<std::uint64_t> only = {Checksum(bytes)};
    if (sums != only) {
        sums = only;
        changed_ = true;
    }
}

bool UserFileRecord::Save(const OutputOptions& options, std::string& reason) {
    if (!changed_) {
        return true;
    }
    std::string text =
        "# What Kestrova last wrote into the files it writes for you to edit (FNV-1a checksums).\n"
        "# A file whose checksum differs is yours: Kestrova never replaces it.\n";
    for (const auto& [name, sums] : sums_) {
        for (const std::uint64_t sum : sums) {
            text += Format("%016" PRIx64 " %s\n", sum, name.c_str());
        }
    }
    const OutputResult result = WriteOutputFile(folder_ + kFileName, text, options);
    reason = result.reason;
    changed_ = !result.Ok();
    return result.Ok();
}

}  // namespace kestrova

// The profile that each program of the co-simulation writes when it ends, read back and shown.
#include <algorithm>
#include <dirent.h>
#include <sstream>

#include "core/format.h"
#include "core/read_file.h"
#include "cosim/cosim.h"
#include "model/function.h"
#include "model/project.h"
#include "model/system_projects.h"

namespace kestrova {

// Fills the profile line by line: "processor" with a name and two numbers, "function" with a name
// and six. Blank lines are skipped and further fields on a line are ignored. On false, the entries
// read before the bad line stay in the profile, so the caller should drop it.
bool ParseProfileLines(const std::string& text, CosimProfile& profile) {
    std::istringstream lines(text);
    std::string line;
    std::string processor;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "processor") {
            ProcessorProfile entry;
            if (!(fields >> entry.name >> entry.cycles >> entry.waiting)) {
                return false;
            }
            processor = entry.name;
            profile.processors.push_back(entry);
        } else if (kind == "function") {
            FunctionProfile entry;
            if (!(fields >> entry.name >> entry.calls >> entry.min >> entry.median >> entry.max >>
                  entry.total >> entry.waiting)) {
                return false;
            }
            // A function line names no processor; it belongs to the processor line last read above
            // it, so the order of the lines matters.
            entry.processor = processor;
            profile.functions.push_back(entry);
        } else if (!kind.empty()) {
            return false;
        }
    }
    return true;
}

// The folder must end with a separator, since file names are appended to it directly. One file
// that cannot be read or parsed discards the whole profile, so a partial one is not shown.
std::optional<CosimProfile> ReadCosimProfile(const std::string& folder) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // The suffix has 8 characters: "root.profile" has 12 and is compared from position 4. A
        // file named just ".profile" is left out, and so is "root.profile.failed", which ends
        // differently.
        if (name.size() > 8 && name.compare(name.size() - 8, 8, ".profile") == 0) {
            names.push_back(name);
        }
    }
    closedir(directory);
    // readdir gives names in no fixed order; sorting keeps the order of the report the same from
    // run to run.
    std::sort(names.begin(), names.end());
    CosimProfile profile;
    for (const std::string& name : names) {
        std::string text;
        if (!ReadWholeFile(folder + name, text) || !ParseProfileLines(text, profile)) {
            return std::nullopt;
        }
    }
    if (profile.processors.empty()) {
        return std::nullopt;
    }
    return profile;
}

std::string ProfileSummary(const FunctionProfile& function) {
    if (function.min == function.max) {
        return Format("%lu calls, %u cycles", function.calls, function.min);
    }
    return Format("%lu calls, %u-%u cycles", function.calls, function.min, function.max);
}

void NoteCosimProfile(CProject& root) {
    const std::optional<CosimProfile> profile = ReadCosimProfile(CosimFolder(root));
    for (CProject* project : SystemProjects(root)) {
        for (CFunction* f = project->functions; f != nullptr; f = f->next) {
            // Cleared before looking for a profile, so that a summary from an earlier run does not
            // linger when there is none now.
            f->profile.clear();
            if (!profile) {
                continue;
            }
            for (const FunctionProfile& measured : profile->functions) {
                // Matched by name alone; where several entries share the name, the last one
                // stands.
                if (measured.name == f->fname) {
                    f->profile = ProfileSummary(measured);
                }
            }
        }
    }
}

std::string FormatCosimProfile(const CosimProfile& profile) {
    // The least widths are the lengths of the headings "function" and "processor". A longer name
    // widens its column: one of 12 characters makes it 12.
    int nameWidth = 8;
    int processorWidth = 9;
    for (const FunctionProfile& f : profile.functions) {
        nameWidth = std::max(nameWidth, static_cast<int>(f.name.size()));
        processorWidth = std::max(processorWidth, static_cast<int>(f.processor.size()));
    }
    std::string text =
        "Co-simulation profile: each function's calls, the clock cycles of a call as its CYCLES\n"
        "register gives them (least, median, most) and all of them together\n";
    // The star takes the width from the arguments as an int. The fixed widths, 7 four times and
    // then 10, must match those of the rows below.
    text += Format("  %-*s  %-*s %7s %7s %7s %7s %10s\n", nameWidth, "function", processorWidth,
                   "processor", "calls", "least", "median", "most", "total");
    for (const FunctionProfile& f : profile.functions) {
        text += Format("  %-*s  %-*s %7lu %7u %7u %7u %10llu\n", nameWidth, f.name.c_str(),
                       processorWidth, f.processor.c_str(), f.calls, f.min, f.median, f.max,
                       f.total);
    }
    for (const ProcessorProfile& p : profile.processors) {
        text += Format("  processor %s: %llu cycles, %llu of them waiting for its calls\n",
                       p.name.c_str(), p.cycles, p.waiting);
    }
    return text;
}

}  // namespace kestrova

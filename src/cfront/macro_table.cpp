#include "cfront/macro_table.h"

namespace kestrova {

MacroTable::MacroTable() {
    std::string_view lines = PredefinedMacros();
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        const size_t blank = line.find(' ');
        DefineObject(line.substr(0, blank), line.substr(blank + 1));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
}

void MacroTable::DefineObject(std::string_view name, std::string_view body) {
    macros_[std::string(name)] = std::string(body);
}

void MacroTable::DefineFunction(std::string_view name) {
    macros_[std::string(name)] = std::nullopt;
}

void MacroTable::Undefine(std::string_view name) { macros_.erase(std::string(name)); }

bool MacroTable::IsDefined(std::string_view name) const {
    return macros_.count(std::string(name)) != 0;
}

std::optional<std::string_view> MacroTable::ObjectBody(std::string_view name) const {
    const auto found = macros_.find(std::string(name));
    if (found == macros_.end() || !found->second) {
        return std::nullopt;
    }
    return std::string_view(*found->second);
}

}  // namespace kestrova

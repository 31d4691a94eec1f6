/*
 * Keeps the macros defined at each point of a parse, by name, starting from the predefined ones.
 * FunctionMacroDefinition only parses a parameter list and body; nothing enters the table until
 * Define is given the result. Definitions are shared and constant, so replacing or removing one
 * leaves it intact for whoever still holds it.
 */
#include "cfront/macro_table.h"

namespace kestrova {

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\v\f");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\v\f") + 1 - first);
}

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

}  // namespace

std::optional<MacroDefinition> FunctionMacroDefinition(std::string_view name,
                                                       std::string_view rest) {
    // The «(» must come first: "(x) x" is a parameter list, while " (x) x" with its leading blank
    // is refused.
    if (rest.empty() || rest.front() != '(') {
        return std::nullopt;
    }
    const size_t close = rest.find(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    MacroDefinition definition;
    definition.name = std::string(name);
    definition.function_like = true;
    std::string_view list = rest.substr(1, close - 1);
    // Takes one parameter per round. For "a, b..." the first gives a, and the second sets variadic
    // and gives b. In "a,,b" the second round finds an empty name and refuses the whole
    // definition.
    while (!Trimmed(list).empty()) {
        const size_t comma = list.find(',');
        std::string_view parameter = Trimmed(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (definition.variadic) {
            return std::nullopt;  // «...» only ends the list
        }
        // A bare «...» is named __VA_ARGS__, and "args..." keeps args. Either way the variadic
        // parameter is the last in the list, which the expander counts on when it looks it up by
        // index.
        if (parameter.ends_with("...")) {
            definition.variadic = true;
            parameter = Trimmed(parameter.substr(0, parameter.size() - 3));
            if (parameter.empty()) {
                parameter = "__VA_ARGS__";
            }
        }
        if (parameter.empty()) {
            return std::nullopt;
        }
        for (const char c : parameter) {
            if (!IsWordCharacter(c)) {
                return std::nullopt;
            }
        }
        definition.parameters.emplace_back(parameter);
    }
    definition.body = std::string(Trimmed(rest.substr(close + 1)));
    return definition;
}

MacroTable::MacroTable() {
    // Each line is a name, one blank and the body, split at the first blank, so the body may hold
    // more blanks.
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
    MacroDefinition definition;
    definition.name = std::string(name);
    definition.body = std::string(body);
    Define(std::move(definition));
}

void MacroTable::DefineFunction(std::string_view name) {
    MacroDefinition definition;
    definition.name = std::string(name);
    definition.function_like = true;
    Define(std::move(definition));
}

void MacroTable::Define(MacroDefinition definition) {
    // The name is copied out first, since the right side of the assignment below is evaluated
    // before the left and moves the definition away.
    std::string name = definition.name;
    macros_[std::move(name)] = std::make_shared<const MacroDefinition>(std::move(definition));
}

void MacroTable::Undefine(std::string_view name) {
    const auto found = macros_.find(name);
    if (found != macros_.end()) {
        macros_.erase(found);
    }
}

bool MacroTable::IsDefined(std::string_view name) const {
    return macros_.find(name) != macros_.end();
}

// The view points into the stored definition, so it is to be used before the name is defined again
// or undefined. An object-like macro with no body gives an empty view, not nullopt.
std::optional<std::string_view> MacroTable::ObjectBody(std::string_view name) const {
    const auto found = macros_.find(name);
    if (found == macros_.end() || found->second->function_like) {
        return std::nullopt;
    }
    return std::string_view(found->second->body);
}

std::shared_ptr<const MacroDefinition> MacroTable::Find(std::string_view name) const {
    const auto found = macros_.find(name);
    return found != macros_.end() ? found->second : nullptr;
}

}  // namespace kestrova

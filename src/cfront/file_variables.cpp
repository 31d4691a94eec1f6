// The file-scope variables a function depends on, through the call graph.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "cfront/program_facts.h"

namespace kestrova {

namespace {

// A constant's value is the same in every program built from the file.
bool IsConstant(const CTypeSpec& type) {
    const int arrayLevel = type.dimensions.empty() ? 0 : 1;
    return type.const_target && type.pointer_level == arrayLevel;
}

bool IsParameter(const CFuncDef& function, const std::string& name) {
    return std::any_of(function.parameters.begin(), function.parameters.end(),
                       [&](const CParamDecl& parameter) { return parameter.name == name; });
}

void AddOwnUses(const CProgram& program, const CFuncDef& function, std::set<std::string>& found) {
    for (const std::string& name : function.uses) {
        const auto variable = program.variables.find(name);
        if (variable != program.variables.end() && !IsConstant(variable->second) &&
            function.locals.count(name) == 0 && !IsParameter(function, name)) {
            found.insert(name);
        }
    }
}

}  // namespace

std::vector<std::string> FileVariablesUsed(const CProgram& program, const CFuncDef& function) {
    std::unordered_map<std::string_view, const CFuncDef*> byName;
    for (const CFuncDef& definition : program.functions) {
        byName.emplace(definition.name, &definition);
    }
    std::set<std::string> found;
    std::set<const CFuncDef*> visited{&function};
    std::vector<const CFuncDef*> toVisit{&function};
    while (!toVisit.empty()) {
        const CFuncDef* current = toVisit.back();
        toVisit.pop_back();
        AddOwnUses(program, *current, found);
        for (const CCallSite& call : current->calls) {
            const auto callee = byName.find(call.CalleeName());
            if (callee != byName.end() && visited.insert(callee->second).second) {
                toVisit.push_back(callee->second);
            }
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace kestrova

// The file-scope variables a function depends on, through the call graph.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "cfront/call_arguments.h"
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

// A use of an object-like macro is a use of the names in its body («#define BUMP (count++)»).
constexpr int kMaxMacroDepth = 16;

void AddMacroNames(const CProgram& program, const std::string& name, int depth,
                   std::set<std::string>& names) {
    const auto macro = program.object_macros.find(name);
    if (macro == program.object_macros.end() || depth > kMaxMacroDepth) {
        return;
    }
    const std::string& body = macro->second;
    for (size_t word = NextWord(body, 0); word != std::string::npos;) {
        size_t end = word;
        while (end < body.size() && IsWordByte(body[end])) {
            ++end;
        }
        const std::string inner = body.substr(word, end - word);
        if (names.insert(inner).second) {
            AddMacroNames(program, inner, depth + 1, names);
        }
        word = NextWord(body, end);
    }
}

void AddOwnUses(const CProgram& program, const CFuncDef& function, std::set<std::string>& found) {
    std::set<std::string> names = function.uses;
    for (const std::string& name : function.uses) {
        AddMacroNames(program, name, 0, names);
    }
    for (const std::string& name : names) {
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

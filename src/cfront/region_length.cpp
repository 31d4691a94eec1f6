// How many elements a pointer parameter's region holds, from the declaration or from the calls.
#include <algorithm>

#include "cfront/call_arguments.h"
#include "cfront/parameter_shape.h"
#include "cfront/program_facts.h"

namespace kestrova {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text. Blank input
// gives an empty view, which IsIdentifier then refuses.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Only a bare name passes: an argument such as "buffer + 1" or "10" gets no length.
bool IsIdentifier(std::string_view text) {
    return !text.empty() && (text.front() < '0' || text.front() > '9') &&
           std::all_of(text.begin(), text.end(), IsWordByte);
}

CParamDecl Declared(const std::string& name, const CTypeSpec& type) {
    CParamDecl declaration;
    declaration.name = name;
    declaration.type = type;
    return declaration;
}

// The declaration that the name means inside the caller: a local, a parameter, a file-scope
// variable.
std::optional<CParamDecl> DeclarationOf(const CProgram& program, const CFuncDef& caller,
                                        const std::string& name) {
    // The search goes from the inner scope outwards, so a local or a parameter hides a file-scope
    // variable of the same name.
    if (const CTypeSpec* local = caller.Local(name)) {
        return Declared(name, *local);
    }
    for (const CParamDecl& parameter : caller.parameters) {
        if (parameter.name == name) {
            return parameter;
        }
    }
    if (const auto variable = program.variables.find(name); variable != program.variables.end()) {
        return Declared(name, variable->second);
    }
    return std::nullopt;
}

// «buffer» for an array of known size gives its elements; «&value» for an object that is no
// array gives one.
std::optional<long> ArgumentLength(const CProgram& program, const CFuncDef& caller,
                                   std::string_view argument) {
    argument = Trimmed(argument);
    const bool addressOf = argument.starts_with('&');
    // Trimming again lets "& value" read as "value".
    if (addressOf) {
        argument = Trimmed(argument.substr(1));
    }
    if (!IsIdentifier(argument)) {
        return std::nullopt;
    }
    const std::optional<CParamDecl> declaration =
        DeclarationOf(program, caller, std::string(argument));
    if (!declaration || !declaration->type) {
        return std::nullopt;
    }
    const ParameterShape shape = ShapeOf(*declaration, program);
    const bool array = !declaration->type->dimensions.empty() || shape.elements;
    // The address of an array points to the array as a whole, not to its first element, so no
    // count is given for it.
    if (addressOf) {
        return array ? std::nullopt : std::optional<long>(1);
    }
    return shape.elements;
}

}  // namespace

// Reads the argument's text out of the source at the recorded call. Calls from included files or
// made by a macro give nothing, as do those whose callee is not spelled at that position.
std::optional<long> ProgramFacts::LengthAtCall(const CallOf& at, size_t index) const {
    const CCallSite& call = *at.call;
    // Positions count from 1: position 12 is offset 11. A position of 0 wraps around here, but the
    // check below refuses it before the offset is used to read the source.
    const size_t nameStart = static_cast<size_t>(call.position) - 1;
    const size_t nameEnd = nameStart + call.callee.size();
    if (at.caller->Included() || !call.macro.empty() || call.position <= 0 ||
        nameEnd > source_.size() ||
        source_.compare(nameStart, call.callee.size(), call.callee) != 0) {
        return std::nullopt;
    }
    const std::optional<CallArguments> arguments = ScanCallArguments(source_, nameEnd);
    // A call may pass fewer arguments than the function declares.
    if (!arguments || index >= arguments->arguments.size()) {
        return std::nullopt;
    }
    const CallArgument& argument = arguments->arguments[index];
    return ArgumentLength(program_, *at.caller,
                          source_.substr(argument.begin, argument.end - argument.begin));
}

// A count known from the declaration wins; only a pointer without one is measured by its calls.
std::optional<long> ProgramFacts::RegionLength(const CFuncDef& function, size_t index) const {
    if (index >= function.parameters.size()) {
        return std::nullopt;
    }
    const ParameterShape shape = ShapeOf(function.parameters[index], program_);
    if (shape.kind != ParameterShape::Kind::kPointer || shape.elements) {
        return shape.elements;
    }
    // A macro that names the function may call it with any array, where no recorded call shows.
    if (macro_words_.count(function.name) != 0) {
        return std::nullopt;
    }
    const auto calls = calls_to_.find(function.name);
    if (calls == calls_to_.end()) {
        return std::nullopt;
    }
    std::optional<long> agreed;
    // Every call must give the same length: 8 and 8 give 8, while 8 and 16, or a single call of
    // unknown length, give nothing.
    for (const CallOf& call : calls->second) {
        const std::optional<long> length = LengthAtCall(call, index);
        if (!length || (agreed && *agreed != *length)) {
            return std::nullopt;
        }
        agreed = length;
    }
    return agreed;
}

}  // namespace kestrova

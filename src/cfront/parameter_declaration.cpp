// A parameter's declaration as its function's definition writes it, on one line.
#include "cfront/call_arguments.h"
#include "cfront/program_facts.h"

namespace kestrova {

namespace {

// Comments become a blank, line breaks and tabs too, and runs of blanks one; a line continuation
// goes with its line break.
std::string OneLine(std::string_view text) {
    std::string line;
    for (size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (text.compare(at, 2, "/*") == 0) {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 1;
            c = ' ';
        } else if (text.compare(at, 2, "//") == 0) {
            const size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end;
            c = ' ';
        } else if (c == '\\' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v') {
            c = ' ';
        }
        if (c != ' ' || (!line.empty() && line.back() != ' ')) {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

}  // namespace

std::string ParameterDeclaration(std::string_view source, const CFuncDef& function, size_t index) {
    const size_t nameEnd = static_cast<size_t>(function.name_position) - 1 + function.name.size();
    if (function.name_position <= 0 || nameEnd > source.size() ||
        index >= function.parameters.size()) {
        return {};
    }
    const std::optional<CallArguments> list = ScanCallArguments(source, nameEnd);
    if (!list || index >= list->arguments.size()) {
        return {};
    }
    const CallArgument& argument = list->arguments[index];
    std::string line = OneLine(source.substr(argument.begin, argument.end - argument.begin));
    // An old-style list names its parameters only; a directive cannot stand on one line.
    const bool typed = line.find_first_of(" *[(") != std::string::npos;
    const bool named = line.find(function.parameters[index].name) != std::string::npos;
    if (!typed || !named || line.find('#') != std::string::npos) {
        return {};
    }
    return line;
}

}  // namespace kestrova

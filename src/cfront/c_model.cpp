/*
 * Renders the records of the program model as a diagnostic dump and looks up functions and locals
 * in them. The Append helpers build on one another, from function through parameter and call down
 * to type, and the Print overrides hand their finished text to the stream. Both lookups return
 * pointers into the records' own vectors, which hold only until those vectors grow or are
 * reordered.
 */
#include "cfront/c_model.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace kestrova {

void CModelNode::Print(std::ostream&) const {}

// One shared string that outlives every record, so that str() can return a reference even where no
// text is stored.
const std::string& SparseText::Empty() {
    static const std::string empty;
    return empty;
}

// The binary search needs locals sorted by name, which holds once the parser has ended the
// function.
const CTypeSpec* CFuncDef::Local(const std::string& name) const {
    const auto found = std::lower_bound(locals.begin(), locals.end(), name,
                                        [](const std::pair<std::string, CTypeSpec>& local,
                                           const std::string& key) { return local.first < key; });
    return found != locals.end() && found->first == name ? &found->second : nullptr;
}

namespace {

// The dump is built as text and written a function at a time: a stream insertion per field made
// the dump of a large program cost as much as its parse.
void AppendNumber(std::string& out, int value) {
    // Room for a 32-bit int, at most 11 characters («-2147483648»); to_chars writes no terminator,
    // so the end pointer bounds the append.
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendType(std::string& out, const CTypeSpec& type) {
    if (type.is_volatile) {
        out += "volatile ";
    }
    if (type.is_const) {
        out += "const ";
    }
    out += type.name;
    // A negative level counts as 0, since the cast would turn it into a huge length; level 2 gives
    // «int**».
    out.append(static_cast<size_t>(type.pointer_level > 0 ? type.pointer_level : 0), '*');
}

void AppendParameter(std::string& out, const CParamDecl& parameter) {
    if (parameter.type) {
        AppendType(out, *parameter.type);
        out += ' ';
    }
    out += parameter.name;
}

void AppendCall(std::string& out, const CCallSite& call) {
    out += call.callee;
    out += "(); char number: ";
    AppendNumber(out, call.position);
    out += "; end: ";
    AppendNumber(out, call.end_position);
}

void AppendFunction(std::string& out, const CFuncDef& function) {
    // Without a return type the line starts with the blank: « main(): 1».
    if (function.return_type) {
        AppendType(out, *function.return_type);
    }
    out += ' ';
    out += function.name;
    out += '(';
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        AppendParameter(out, function.parameters[i]);
    }
    out += "): ";
    AppendNumber(out, function.name_position);
    out += "\n{\n";
    for (const CCallSite& call : function.calls) {
        out += '\t';
        AppendCall(out, call);
        out += '\n';
    }
    out += "\n\n\tstart_line: ";
    AppendNumber(out, function.start_line);
    out += ";\n\tend_line: ";
    AppendNumber(out, function.end_line);
    out += "\n}\n\n";
}

template <typename Node>
void PrintBy(std::ostream& out, void (*append)(std::string&, const Node&), const Node& node) {
    std::string text;
    append(text, node);
    out << text;
}

}  // namespace

void CTypeSpec::Print(std::ostream& out) const { PrintBy(out, AppendType, *this); }

void CParamDecl::Print(std::ostream& out) const { PrintBy(out, AppendParameter, *this); }

void CCallSite::Print(std::ostream& out) const { PrintBy(out, AppendCall, *this); }

void CFuncDef::Print(std::ostream& out) const { PrintBy(out, AppendFunction, *this); }

void CProgram::Print(std::ostream& out) const {
    out << "beginning\n\n";
    std::string text;
    for (const CFuncDef& function : functions) {
        text.clear();
        AppendFunction(text, function);
        out << text;
    }
    out << "end\n\n";
}

CFuncDef* CProgram::Find(const std::string& name) {
    for (CFuncDef& function : functions) {
        if (function.name == name) {
            return &function;
        }
    }
    return nullptr;
}

// The cast is sound because the other overload changes nothing, and the result becomes const
// again.
const CFuncDef* CProgram::Find(const std::string& name) const {
    return const_cast<CProgram*>(this)->Find(name);
}

}  // namespace kestrova

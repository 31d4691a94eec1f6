/*
 * Dumps the program model as text and finds functions by name. The dump runs down the records,
 * from the program to its functions to their types, parameters and calls, all writing to the
 * caller's stream.
 */
#include "cfront/c_model.h"

namespace kestrova {

void CModelNode::Print(std::ostream&) const {}

void CTypeSpec::Print(std::ostream& out) const {
    if (is_volatile) {
        out << "volatile ";
    }
    if (is_const) {
        out << "const ";
    }
    // A negative level counts as none, since the cast would turn it into a huge length; level 2 on
    // «int» gives «int**».
    out << name << std::string(static_cast<size_t>(pointer_level > 0 ? pointer_level : 0), '*');
}

void CParamDecl::Print(std::ostream& out) const {
    if (type) {
        type->Print(out);
        out << ' ';
    }
    out << name;
}

void CCallSite::Print(std::ostream& out) const {
    out << callee << "(); char number: " << position << "; end: " << end_position;
}

void CFuncDef::Print(std::ostream& out) const {
    // Without a return type the line starts with the blank before the name.
    if (return_type) {
        return_type->Print(out);
    }
    out << ' ' << name << '(';
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) {
            out << ", ";
        }
        parameters[i].Print(out);
    }
    out << "): " << name_position << "\n{\n";
    for (const CCallSite& call : calls) {
        out << '\t';
        call.Print(out);
        out << '\n';
    }
    out << "\n\n\tstart_line: " << start_line << ";\n\tend_line: " << end_line << "\n}\n\n";
}

void CProgram::Print(std::ostream& out) const {
    out << "beginning\n\n";
    for (const CFuncDef& function : functions) {
        function.Print(out);
    }
    out << "end\n\n";
}

// The result points into the vector, so adding functions may leave it dangling.
CFuncDef* CProgram::Find(const std::string& name) {
    for (CFuncDef& function : functions) {
        if (function.name == name) {
            return &function;
        }
    }
    return nullptr;
}

const CFuncDef* CProgram::Find(const std::string& name) const {
    // The other overload only reads, so casting const away modifies nothing.
    return const_cast<CProgram*>(this)->Find(name);
}

}  // namespace kestrova

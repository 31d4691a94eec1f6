// The program model: what Kestrova knows of the user's C program. Records are plain data filled by
// one parse and then read. Positions are 1-based byte numbers of the file as stored (a CR LF pair
// is two bytes), so that the rewriter can insert text at them; lines count from 1.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

class CModelNode {
public:
    virtual ~CModelNode() = default;
    // The diagnostic dump of the record.
    virtual void Print(std::ostream& out) const;
};

// A text that most records leave empty, in the room of one pointer: the text is stored only when
// there is one. Read as a std::string.
class SparseText {
  public:
    SparseText() = default;
    SparseText(const SparseText& other) { *this = other.str(); }
    SparseText(SparseText&&) noexcept = default;
    SparseText& operator=(const SparseText& other) { return *this = other.str(); }
    SparseText& operator=(SparseText&&) noexcept = default;
    SparseText& operator=(const std::string& text) {
        text_ = text.empty() ? nullptr : std::make_unique<std::string>(text);
        return *this;
    }

    bool empty() const { return text_ == nullptr; }
    const std::string& str() const { return text_ != nullptr ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }

  private:
    static const std::string& Empty();
    std::unique_ptr<std::string> text_;
};

inline std::string operator+(std::string text, const SparseText& more) {
    return text += more.str();
}
inline std::string operator+(const SparseText& text, const std::string& more) {
    return text.str() + more;
}

class CTypeSpec : public CModelNode {
public:
    void Print(std::ostream& out) const override;

    std::string name;  // the last base-type word: "int", "struct_union", "enum", a typedef name...
    int line = 0;      // line of the first specifier
    int pointer_level = 0;
    bool is_signed = true;
    bool is_const = false;
    bool const_target = false;  // const stands before the first "*": what a pointer points to
    bool is_volatile = false;
    // Whether the declarator declares a function (a parameter «int (*op)(int)» or «int op(int)»),
    // and its array dimensions as written («int m[N][4]»: "N", "4").
    bool function_declarator = false;
    bool array_target = false;  // a pointer to arrays: «int (*m)[4]»
    std::vector<std::string> dimensions;
};

class CParamDecl : public CModelNode {
public:
    void Print(std::ostream& out) const override;

    std::string name;  // empty for an unnamed parameter
    std::optional<CTypeSpec> type;
};

class CCallSite : public CModelNode {
public:
    void Print(std::ostream& out) const override;
    virtual const std::string& CalleeName() const { return callee; }

    std::string callee;  // the last identifier before the call's opening parenthesis
    int position = 0;
    int line = 0;  // of the opening parenthesis
    // The ";" of the expression statement holding the call, for its last call only; else 0.
    int end_position = 0;
    // With an end position: where that expression statement begins, and whether it is the whole
    // body of an if, else, while, for or do, so that a rewrite must keep it one statement.
    int statement_position = 0;
    bool sole_body = false;
    // The macro from whose body the callee's name comes: the call stands in its expansion, at
    // the invocation's position, and its text is not there. Empty for a name the file spells,
    // also in a macro's argument.
    SparseText macro;
};

class CFuncDef : public CModelNode {
public:
    void Print(std::ostream& out) const override;

    std::string name;
    std::optional<CTypeSpec> return_type;  // none for «main() {}»
    std::vector<CParamDecl> parameters;
    std::vector<CCallSite> calls;  // in source order, duplicates included
    int start_line = 0;
    int end_line = 0;
    int name_position = 0;
    int end_position = 0;  // the closing brace
    bool marked = false;
    bool variadic = false;  // its parameters end with «, ...»
    // A function of a «.c» file that the source includes: the line of the source's «#include»
    // that brings it in, and that file's path. Its lines and positions are those of its own file.
    int include_line = 0;
    SparseText file;
    bool Included() const { return !file.empty(); }
    // The macro whose invocation defines it («DEFINE_LIST(node)»); empty for a definition
    // written out in the file.
    SparseText macro;
    // The names its body uses as variables or functions, sorted and each once, and what it
    // declares itself, sorted by name, each once with its last declaration (a local may hide a
    // file-scope variable of the same name).
    std::vector<std::string> uses;
    std::vector<std::pair<std::string, CTypeSpec>> locals;
    // The type of the local of that name, or none.
    const CTypeSpec* Local(const std::string& name) const;
};

class CProgram : public CModelNode {
public:
    void Print(std::ostream& out) const override;

    // The first function of that name in source order, or none.
    CFuncDef* Find(const std::string& name);
    const CFuncDef* Find(const std::string& name) const;

    std::vector<CFuncDef> functions;
    // Where the file's own #define directives begin (1-based positions): a macro's body may call
    // a function.
    std::vector<int> macro_positions;
    // What the file and its headers define: the type each typedef name stands for, and the body
    // of each object-like macro (the latest definition).
    std::map<std::string, CTypeSpec> typedefs;
    std::map<std::string, std::string> object_macros;
    // Object-like macros defined twice with different bodies (as in the two branches of a
    // conditional, which are both read) or undefined: their value at a given place is not known.
    std::set<std::string> ambiguous_macros;
    // Positions of the file's bytes that a macro's «#» or «##» spells (in its arguments): a call
    // there cannot be rewritten without changing what the operator makes.
    std::set<int> spelled_positions;
    // The file-scope variables of the file and its headers, defined or declared «extern».
    std::map<std::string, CTypeSpec> variables;
};

}  // namespace kestrova

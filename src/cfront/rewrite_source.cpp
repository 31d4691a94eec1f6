// Rewrites a processor's C source for partitioned execution by copying it byte for byte and
// inserting text at the positions the parse recorded: the support header first, "hcall_" before
// every call of a function placed outside the processor, wherever the call stands, with each of
// its arguments in parentheses (so that no comma of an argument splits the stub's macro), "prim_"
// before the name of the user's main, and a generated main at the end. Inserted line breaks take
// the file's own line ends.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "cfront/call_arguments.h"
#include "cfront/cfront.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "core/read_file.h"
#include "core/trace.h"
#include "model/function.h"
#include "model/project.h"

namespace kestrova {

namespace {

class SourceRewriter {
public:
    SourceRewriter(const CProject& project, const CProgram& program, const std::string& bytes,
                   const std::string& sourcePath)
        : bytes_(bytes), sourcePath_(sourcePath), spelled_(program.spelled_positions) {
        for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
            if (f->hardware == 1) {
                outside_.insert(f->fname);
            }
        }
        // The functions of included files stand in their own files, which are not rewritten.
        for (const CFuncDef& function : program.functions) {
            if (function.Included()) {
                NoteCallsLeftAlone(function);
            } else {
                own_.push_back(&function);
                PlanCalls(function);
            }
        }
        for (const int position : program.macro_positions) {
            PlanMacroBody(position);
        }
        NoteCallsMadeByMacros();
        NoteNamesOutsideCalls();
        FindUserMains();
    }

    std::string Run() {
        // A byte order mark must stay the file's first bytes for the compiler to take it as one.
        const bool mark = HasByteOrderMark(bytes_);
        // What Kestrova adds has the line ends of the file it goes into, LF unless the file's
        // own lines end with CR LF.
        const size_t lineEnd = bytes_.find('\n');
        nl_ = lineEnd != std::string::npos && lineEnd > 0 && bytes_[lineEnd - 1] == '\r' ? "\r\n"
                                                                                     : "\n";
        out_ = std::string(mark ? kByteOrderMark : "") + "#include \"kestrova.h\"" + nl_ + nl_;
        for (size_t at = mark ? kByteOrderMark.size() : 0; at < bytes_.size(); ++at) {
            if (const auto insert = insertions_.find(at); insert != insertions_.end()) {
                out_ += insert->second;
            }
            EnterFunctionAt(at + 1);
            out_ += bytes_[at];
        }
        AppendMain();
        return std::move(out_);
    }

    const std::vector<std::string>& CallsLeftAlone() const { return leftAlone_; }

private:
    bool PlacedOutside(const std::string& name) const { return outside_.count(name) != 0; }

    // A name reached through "." or "->" is a member that happens to have a function's name.
    bool IsMemberName(size_t nameStart) const {
        size_t at = nameStart;
        while (at > 0 && std::isspace(static_cast<unsigned char>(bytes_[at - 1])) != 0) {
            --at;
        }
        return (at >= 1 && bytes_[at - 1] == '.') ||
               (at >= 2 && bytes_[at - 2] == '-' && bytes_[at - 1] == '>');
    }

    // The stub's name before the callee, and each argument in parentheses; false when the text
    // after the name is no argument list that ends within the source.
    bool PlanCall(const std::string& callee, size_t nameStart, std::string_view source) {
        const size_t nameEnd = nameStart + callee.size();
        std::optional<CallArguments> arguments;
        if (nameEnd <= source.size() && source.compare(nameStart, callee.size(), callee) == 0 &&
            !IsMemberName(nameStart)) {
            arguments = ScanCallArguments(source, nameEnd);
        }
        if (!arguments) {
            return false;
        }
        insertions_[nameStart] += "hcall_";
        for (const CallArgument& argument : arguments->arguments) {
            insertions_[argument.begin] += "(";
            insertions_[argument.end] += ")";
        }
        return true;
    }

    void PlanCalls(const CFuncDef& function) {
        std::vector<const CCallSite*> calls;
        for (const CCallSite& call : function.calls) {
            calls.push_back(&call);
        }
        std::sort(calls.begin(), calls.end(),
                  [](const CCallSite* a, const CCallSite* b) { return a->position < b->position; });
        for (const CCallSite* call : calls) {
            if (!PlacedOutside(call->callee) || call->position <= 0) {
                continue;
            }
            if (!call->macro.empty()) {
                macroCalls_.emplace_back(&function, call);
                continue;
            }
            if (spelled_.count(call->position) != 0) {
                if (planned_.insert(call->position).second) {
                    Note(sourcePath_, call->line, call->callee, "in " + function.name,
                         "a macro's # or ## spells it, which a rewrite would change");
                }
                continue;
            }
            if (!planned_.insert(call->position).second) {
                continue;
            }
            const size_t nameStart = static_cast<size_t>(call->position) - 1;
            if (!PlanCall(call->callee, nameStart, bytes_)) {
                Note(function.file.empty() ? sourcePath_ : function.file, call->line,
                     call->callee, "in " + function.name, "its text is not a plain call here");
            }
        }
    }

    // A macro's body may call a function placed outside: the call is rewritten where the macro
    // is defined, so that every use of the macro calls the stub.
    void PlanMacroBody(int position) {
        const std::optional<MacroBody> body = FindMacroBody(bytes_, static_cast<size_t>(position) - 1);
        if (!body) {
            return;
        }
        ownMacros_.insert(body->name);
        const std::string_view source = std::string_view(bytes_).substr(0, body->end);
        for (size_t at = body->begin; at < body->end;) {
            const size_t word = NextWord(source, at);
            if (word == std::string_view::npos) {
                break;
            }
            size_t end = word;
            while (end < body->end && IsWordByte(bytes_[end])) {
                ++end;
            }
            const std::string name = bytes_.substr(word, end - word);
            at = end;
            // A parameter of the macro stands for whatever its use passes, not the function.
            const bool parameter = std::find(body->parameters.begin(), body->parameters.end(),
                                             name) != body->parameters.end();
            if (!PlacedOutside(name) || parameter || (word > 0 && bytes_[word - 1] == '#') ||
                NextNonBlank(source, end) != '(') {
                continue;
            }
            bodyCalls_.emplace(body->name, name);
            if (!PlanCall(name, word, source)) {
                Note(sourcePath_, LineOf(word), name, "in the macro " + body->name,
                     "its argument list does not end in the macro");
            }
        }
    }

    // A call that a macro's body makes is rewritten in the body, where the file defines the
    // macro and spells the call there.
    void NoteCallsMadeByMacros() {
        std::set<std::pair<int, std::string>> noted;  // position, callee
        for (const auto& [function, call] : macroCalls_) {
            if (bodyCalls_.count({call->macro, call->callee}) != 0 ||
                !noted.emplace(call->position, call->callee).second) {
                continue;
            }
            Note(sourcePath_, call->line, call->callee, "in " + function->name,
                 "the macro " + call->macro.str() + " makes it, and " +
                     (ownMacros_.count(call->macro) != 0
                          ? "its body does not spell the call"
                          : "it is a header's, which Kestrova does not rewrite"));
        }
    }

    // A function placed outside that is named other than in a call (its address taken, a macro
    // that stands for it) is called through that name in software: each such place is noted.
    // Directives other than a macro's body, and a function-like macro's own parameters, do not
    // name it.
    void NoteNamesOutsideCalls() {
        const std::vector<Directive> directives = Directives();
        for (size_t at = NextWord(bytes_, 0); at != std::string::npos; at = NextWord(bytes_, at)) {
            size_t end = at;
            while (end < bytes_.size() && IsWordByte(bytes_[end])) {
                ++end;
            }
            const size_t word = at;
            at = end;
            const std::string name = bytes_.substr(word, end - word);
            if (!PlacedOutside(name) || NextNonBlank(bytes_, end) == '(' || IsMemberName(word) ||
                (word > 0 && bytes_[word - 1] == '#') || !NamesHere(directives, word, name)) {
                continue;
            }
            leftAlone_.push_back(Format("%s:%d: %s is named here other than in a call: a call "
                                        "through this name stays in software",
                                        sourcePath_.c_str(), LineOf(word), name.c_str()));
        }
    }

    struct Directive {
        size_t begin = 0;
        size_t end = 0;                  // the line break that ends it
        std::optional<MacroBody> macro;  // a #define's body
    };

    // Every preprocessor directive of the source, in order.
    std::vector<Directive> Directives() const {
        std::vector<Directive> directives;
        for (size_t line = 0; line < bytes_.size();) {
            const size_t first = bytes_.find_first_not_of(" \t", line);
            size_t end = line;
            do {
                end = bytes_.find('\n', end == line ? line : end + 1);
            } while (end != std::string::npos && end > 0 &&
                     (bytes_[end - 1] == '\\' ||
                      (bytes_[end - 1] == '\r' && end > 1 && bytes_[end - 2] == '\\')));
            end = std::min(end, bytes_.size());
            if (first != std::string::npos && first < end && bytes_[first] == '#') {
                directives.push_back({line, end, FindMacroBody(bytes_, line)});
            }
            line = end + 1;
        }
        return directives;
    }

    static bool NamesHere(const std::vector<Directive>& directives, size_t word,
                          const std::string& name) {
        const auto after = std::upper_bound(
            directives.begin(), directives.end(), word,
            [](size_t offset, const Directive& directive) { return offset < directive.begin; });
        if (after == directives.begin() || word >= std::prev(after)->end) {
            return true;
        }
        const std::optional<MacroBody>& macro = std::prev(after)->macro;
        return macro && word >= macro->begin &&
               std::find(macro->parameters.begin(), macro->parameters.end(), name) ==
                   macro->parameters.end();
    }

    int LineOf(size_t offset) const {
        return 1 + static_cast<int>(std::count(bytes_.begin(), bytes_.begin() + offset, '\n'));
    }

    void NoteCallsLeftAlone(const CFuncDef& function) {
        for (const CCallSite& call : function.calls) {
            if (PlacedOutside(call.callee)) {
                Note(function.file, call.line, call.callee, "in " + function.name,
                     "it is in an included file, which Kestrova does not rewrite");
            }
        }
    }

    void Note(const std::string& file, int line, const std::string& callee,
              const std::string& where, const std::string& why) {
        leftAlone_.push_back(Format("%s:%d: the call of %s %s stays in software: %s",
                                    file.c_str(), line, callee.c_str(), where.c_str(), why.c_str()));
    }

    // The user's main is renamed where the file spells its name; a macro's arguments may name
    // functions in any order, and one invocation may define several.
    void EnterFunctionAt(size_t n) {
        if (mainPositions_.count(static_cast<int>(n)) != 0) {
            out_ += "prim_";
        }
    }

    // Every main of the file's own functions (each branch of a conditional that cannot be
    // evaluated may have one) where the file spells its name; one that a macro makes is noted.
    void FindUserMains() {
        for (const CFuncDef* function : own_) {
            if (function->name != "main") {
                continue;
            }
            const auto at = static_cast<size_t>(std::max(function->name_position, 1)) - 1;
            if (bytes_.compare(at, 4, "main") == 0 &&
                !(at + 4 < bytes_.size() && IsWordByte(bytes_[at + 4]))) {
                mainPositions_.insert(function->name_position);
                userMain_ = userMain_ != nullptr ? userMain_ : function;
            } else {
                leftAlone_.push_back(Format("%s:%d: main is defined by the macro %s, so Kestrova "
                                            "cannot rename it for the generated main",
                                            sourcePath_.c_str(), function->start_line,
                                            function->macro.c_str()));
            }
        }
    }
    // The generated main hands its own arguments on when the user's main takes some, so that
    // «int main(int argc, char **argv)» still compiles and still sees its command line.
    void AppendMain() {
        static const char* const kParameters[] = {"int argc", "char **argv", "char **envp"};
        static const char* const kArguments[] = {"argc", "argv", "envp"};
        const size_t count = userMain_ != nullptr ? MainParameterCount(*userMain_) : 0;
        std::string parameters = count == 0 ? "void" : "";
        std::string arguments;
        for (size_t i = 0; i < count; ++i) {
            parameters += std::string(i > 0 ? ", " : "") + kParameters[i];
            arguments += std::string(i > 0 ? ", " : "") + kArguments[i];
        }
        out_ += nl_ + "int main(" + parameters + ")" + nl_ + "{" + nl_;
        out_ += "\thinit();" + nl_ + "\treturn prim_main(" + arguments + ");" + nl_ + "}" + nl_;
    }

    // None for «()» and «(void)»; a main takes at most argc, argv and the environment.
    static size_t MainParameterCount(const CFuncDef& main) {
        const std::vector<CParamDecl>& parameters = main.parameters;
        if (parameters.size() == 1 && parameters[0].name.empty() && parameters[0].type &&
            parameters[0].type->name == "void" && parameters[0].type->pointer_level == 0) {
            return 0;
        }
        return std::min<size_t>(parameters.size(), 3);
    }

    const std::string& bytes_;
    const std::string& sourcePath_;
    const std::set<int>& spelled_;
    std::set<std::string> outside_;  // the functions placed outside this processor
    std::vector<const CFuncDef*> own_;
    std::set<std::string> ownMacros_;         // the macros this file defines
    // The calls of functions placed outside that a macro's body spells: macro, callee.
    std::set<std::pair<std::string, std::string>> bodyCalls_;
    // The calls whose callee's name a macro's body makes: caller, call.
    std::vector<std::pair<const CFuncDef*, const CCallSite*>> macroCalls_;
    std::set<int> planned_;                   // call positions already planned
    std::map<size_t, std::string> insertions_;  // offset: what goes before that byte
    std::vector<std::string> leftAlone_;
    std::string out_;
    std::string nl_;
    std::set<int> mainPositions_;
    const CFuncDef* userMain_ = nullptr;
};

}  // namespace

int RewriteSourceText(const CProject& project, const std::string& sourcePath,
                      std::string& rewritten, std::vector<std::string>* callsLeftAlone) {
    std::string bytes;
    if (!ReadWholeFile(sourcePath, bytes)) {
        Trace(Format("File %s not opened\n", sourcePath.c_str()));
        return 0;
    }
    CProgram program;
    if (ParseSourceOf(program, bytes, sourcePath) != 0) {
        return 0;
    }
    SourceRewriter rewriter(project, program, bytes, sourcePath);
    rewritten = rewriter.Run();
    if (callsLeftAlone != nullptr) {
        *callsLeftAlone = rewriter.CallsLeftAlone();
    }
    return 1;
}

int RewriteSource(const CProject& project, const std::string& outputPath,
                  const std::string& sourcePath) {
    std::string rewritten;
    if (!RewriteSourceText(project, sourcePath, rewritten)) {
        return 0;
    }
    // Written whole and renamed into place: an output that names the source cannot destroy it.
    if (!WriteOutputFile(outputPath, rewritten).Ok()) {
        Trace(Format("File %s not opened\n", outputPath.c_str()));
        return 0;
    }
    return 1;
}

}  // namespace kestrova

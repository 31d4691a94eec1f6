// Rewrites a processor's C source for partitioned execution by copying it byte for byte and
// inserting text at the positions the parse recorded: the support header first, a stub call and a
// wait for every call of a function placed outside the processor, "prim_" before the name of the
// user's main, and a generated main at the end. Inserted line breaks are CR LF.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
    SourceRewriter(const CProject& project, const CProgram& program, const std::string& bytes)
        : bytes_(bytes) {
        for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
            placements_.emplace(f->fname, f);
        }
        // The functions of included files stand in their own files, which are not rewritten.
        for (const CFuncDef& function : program.functions) {
            if (!function.Included()) {
                own_.push_back(&function);
            }
        }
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
        const size_t last = bytes_.size();
        size_t n = mark ? kByteOrderMark.size() + 1 : 1;
        while (n <= last) {
            if (current_ != nullptr && static_cast<int>(n) == current_->end_position) {
                current_ = nullptr;
            }
            if (current_ != nullptr && RewriteCallAt(n)) {
                continue;
            }
            EnterFunctionAt(n);
            out_ += bytes_[n - 1];
            ++n;
        }
        AppendMain();
        return std::move(out_);
    }

private:
    // A call of a hardware function that ends its statement, standing where the parse saw it.
    bool MustRewrite(const CCallSite& call) const {
        const auto found = placements_.find(call.callee);
        if (found == placements_.end() || found->second->hardware != 1 || call.end_position == 0) {
            return false;
        }
        const size_t nameEnd = static_cast<size_t>(call.position) + call.callee.size();
        return static_cast<size_t>(call.end_position) <= bytes_.size() &&
               static_cast<size_t>(call.end_position) >= nameEnd;
    }

    // Writes the stub call through the ";" of its statement and the wait; false when nothing
    // stands at n that must be rewritten. A statement that is the whole body of an if, else,
    // while, for or do is enclosed in braces, so that it stays one statement with its wait.
    bool RewriteCallAt(size_t& n) {
        if (const auto brace = braceAt_.find(static_cast<int>(n)); brace != braceAt_.end()) {
            if (MustRewrite(*brace->second) && opened_.insert(brace->second).second) {
                out_ += "{ ";
            }
        }
        const auto found = callAt_.find(static_cast<int>(n));
        if (found == callAt_.end() || !MustRewrite(*found->second)) {
            return false;
        }
        const CCallSite& call = *found->second;
        const size_t end = static_cast<size_t>(call.end_position);
        out_ += "hcall_" + call.callee;
        out_.append(bytes_, n - 1 + call.callee.size(), end - (n - 1 + call.callee.size()));
        out_ += nl_ + "\thwait();";
        if (opened_.count(&call) != 0) {
            out_ += " }";
        }
        n = end + 1;
        return true;
    }

    void EnterFunctionAt(size_t n) {
        if (next_ >= own_.size() || static_cast<int>(n) != own_[next_]->name_position) {
            return;
        }
        current_ = own_[next_++];
        callAt_.clear();
        braceAt_.clear();
        for (const CCallSite& call : current_->calls) {
            callAt_.emplace(call.position, &call);
            if (call.sole_body && call.end_position != 0) {
                braceAt_.emplace(call.statement_position, &call);
            }
        }
        if (current_->name == "main") {
            out_ += "prim_";
            if (userMain_ == nullptr) {
                userMain_ = current_;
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

    std::vector<const CFuncDef*> own_;
    const std::string& bytes_;
    std::unordered_map<std::string, const CFunction*> placements_;
    std::string out_;
    std::string nl_;
    size_t next_ = 0;
    const CFuncDef* current_ = nullptr;
    const CFuncDef* userMain_ = nullptr;
    std::unordered_map<int, const CCallSite*> callAt_;
    std::unordered_map<int, const CCallSite*> braceAt_;
    std::unordered_set<const CCallSite*> opened_;
};

}  // namespace

int RewriteSourceText(const CProject& project, const std::string& sourcePath,
                      std::string& rewritten) {
    std::string bytes;
    if (!ReadWholeFile(sourcePath, bytes)) {
        Trace(Format("File %s not opened\n", sourcePath.c_str()));
        return 0;
    }
    CProgram program;
    if (ParseSource(program, bytes, DirectoryPart(sourcePath)) != 0) {
        return 0;
    }
    rewritten = SourceRewriter(project, program, bytes).Run();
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

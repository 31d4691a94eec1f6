// C generation: for every processor of the system, its software kit, its support header and
// source, and its main file rewritten so that calls of functions placed outside it go through the
// generated stubs; for every slave processor that runs one function, a program of its own. The
// model is only read, and the user's C source and headers are never written.
#include <algorithm>
#include <filesystem>
#include <string>

#include "cfront/cfront.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "generate/generate.h"
#include "generate/generated_outputs.h"
#include "generate/param_trees.h"
#include "generate/system_check.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"
#include "model/system_projects.h"
#include "template/template_processor.h"

namespace kestrova {

namespace {

// The bus model's side of the calls needs the functions and their parameters' types, so its
// header comes last; in the line ends of the rewritten file.
std::string ModelInclude(const std::string& rewritten) {
    const std::string end = rewritten.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const bool ended = rewritten.empty() || rewritten.back() == '\n';
    return (ended ? "" : end) + end + "#if defined(KESTROVA_BUS_MODEL) || defined(KESTROVA_COSIM)" + end +
           "#include \"kestrova_model.h\"" + end + "#endif" + end;
}

class CGeneration {
  public:
    explicit CGeneration(const CProject& root) : root_(root), outputs_(root, FailureFlag) {}

    int Run();

  private:
    void ReportWhatTheProgramSays();
    bool GenerateProject(const CProject& project);
    bool GenerateSlave(const CProject& project, const CFunction& slave);
    void GenerateSupportFiles(const CProject& project);
    bool RewriteMainFile(const CProject& project, const std::string& source);
    bool FunctionScript(const CProject& project, const CFunction& function, std::string& script);
    void CopyUserHeaders(const std::string& folder);
    void Generate(const std::string& templateName, const std::string& output, ParamNode* tree) {
        MakeDirectory(DirectoryPart(output));  // a kit without "src/" still gets its sources
        TemplateProcessor processor;
        UsePercentDelimiters(processor);
        outputs_.Generate(processor, templateName, output, tree);
    }

    const CProject& root_;
    GeneratedOutputs outputs_;
    std::vector<std::string> userHeaders_;  // the quoted headers of the user's C file
    size_t callsLeftAlone_ = 0;
    size_t sharingFunctions_ = 0;  // placed outside, using file-scope variables
};

int CGeneration::Run() {
    if (!CheckSystem(root_) || !CheckCSources(root_)) {
        return 0;
    }
    LogBanner("Starting C files generation");
    ReportWhatTheProgramSays();
    FailureFlag = 0;
    userHeaders_ = QuotedHeaders(root_.c_file);
    outputs_.Protect(root_.c_file);
    for (const std::string& header : userHeaders_) {
        outputs_.Protect(header);
    }
    for (const CProject* project : SystemProjects(root_)) {
        if (!GenerateProject(*project)) {
            return 0;
        }
    }
    if (FailureFlag != 0) {
        return 0;
    }
    if (sharingFunctions_ > 0) {
        Log.Write("%zu function%s placed outside %s processor use%s file-scope variables: see the "
                  "warnings above.\n",
                  sharingFunctions_, sharingFunctions_ == 1 ? "" : "s",
                  sharingFunctions_ == 1 ? "its" : "their", sharingFunctions_ == 1 ? "s" : "");
    }
    if (callsLeftAlone_ > 0) {
        Log.Write("%zu call%s of functions placed outside their processor stay%s in software: see "
                  "the warnings above.\n",
                  callsLeftAlone_, callsLeftAlone_ == 1 ? "" : "s", callsLeftAlone_ == 1 ? "s" : "");
    }
    LogBanner("C files successfully generated");
    return 1;
}

// What the C file says of the functions placed outside their processor: the file-scope variables
// they do not share, and the regions whose length it does not tell.
void CGeneration::ReportWhatTheProgramSays() {
    for (const CProject* project : SystemProjects(root_)) {
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->hardware != 1) {
                continue;
            }
            if (!f->file_variables.empty()) {
                Log.WriteText(f->FileVariablesWarning() + "\n");
                ++sharingFunctions_;
            }
            const bool throughMemory = project == &root_ && root_.sharedram != 0 && f->onnios == 0;
            for (const CParameter* p = f->parameters; p != nullptr; p = p->next) {
                if (throughMemory && p->asterix == 1 && p->byvalue == 0 && p->words == 0) {
                    Log.WriteText("NOTE:  the C file does not tell how many elements parameter " +
                                  p->pname + " of " + f->fname +
                                  " points to: its region holds one (declare it as " + p->pname +
                                  "[n], or pass arrays of one size)\n");
                }
            }
        }
    }
}

bool CGeneration::GenerateProject(const CProject& project) {
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        if (f->onnios == 1 && !f->IsSubsystem() && !GenerateSlave(project, *f)) {
            return false;
        }
    }
    GenerateSupportFiles(project);
    if (&project == &root_) {
        Log.WriteText(project.src_file);
        CopyUserHeaders(DirectoryPart(project.src_file));
        return RewriteMainFile(project, project.c_file);
    }
    const CFunction* owner = OwnerOf(project);
    std::string script;
    if (owner == nullptr || !FunctionScript(project, *owner, script)) {
        return false;
    }
    std::unique_ptr<ParamNode> tree = BuildScriptTree(script, *owner);
    const std::string intermediate = project.src_file + "c";
    Generate("nios_slave.xc", intermediate, tree.get());
    CopyUserHeaders(DirectoryPart(intermediate));
    return RewriteMainFile(project, intermediate);
}

// A slave processor that runs only its own function: a kit and a program of its own.
bool CGeneration::GenerateSlave(const CProject& project, const CFunction& slave) {
    const std::string kit = project.c_dir + slave.fname + "/";
    MakeDirectory(project.c_dir);  // a sub-project's folder: its own kit is copied only later
    CopyDirectory(kit, FilesDir + "nios_slave/nios_slave_custom_sdk/", root_.dir);
    std::string script;
    if (!FunctionScript(project, slave, script)) {
        return false;
    }
    std::unique_ptr<ParamNode> tree = BuildScriptTree(script, slave);
    Generate("nios_slave.xc", kit + "src/" + slave.fname + ".c", tree.get());
    CopyUserHeaders(kit + "src/");
    return true;
}

// The user's own headers go beside every source cut or rewritten from the user's file, at the same
// place relative to it, so that its quoted includes find them when it is parsed and compiled.
// One outside the C file's folder has no such place there.
void CGeneration::CopyUserHeaders(const std::string& folder) {
    const std::string base = DirectoryPart(root_.c_file);
    for (const std::string& header : userHeaders_) {
        const std::string relative = header.substr(std::min(base.size(), header.size()));
        const bool inside =
            header.compare(0, base.size(), base) == 0 && relative.find("..") == std::string::npos;
        if (!inside) {
            Log.Write(
                "%s: not copied beside the generated sources, being outside the C file's folder\n",
                header.c_str());
            continue;
        }
        const std::string target = folder + relative;
        std::error_code error;
        if (std::filesystem::equivalent(header, target, error)) {
            continue;
        }
        MakeDirectory(DirectoryPart(target));
        outputs_.Copy(header, target);
    }
}

void CGeneration::GenerateSupportFiles(const CProject& project) {
    std::unique_ptr<ParamNode> tree = BuildProcessorTree(project);
    const bool isRoot = &project == &root_;
    CopyDirectory(project.c_dir,
                  FilesDir + (isRoot ? "nios_master/nios_master_custom_sdk/"
                                     : "nios_subsystem/nios_subsystem_custom_sdk/"),
                  root_.dir);
    Generate("kestrova.xh", project.c_dir + "src/kestrova.h", tree.get());
    Generate("kestrova.xc", project.c_dir + "src/kestrova.c", tree.get());
    Generate("kestrova_model.xh", project.c_dir + "src/kestrova_model.h", tree.get());
}

bool CGeneration::RewriteMainFile(const CProject& project, const std::string& source) {
    MakeDirectory(DirectoryPart(project.src_file));
    std::string rewritten;
    std::vector<std::string> leftAlone;
    if (RewriteSourceText(project, source, rewritten, &leftAlone) &&
        outputs_.WriteMade(project.src_file, rewritten + ModelInclude(rewritten),
                           "the rewriting of " + source)) {
        for (const std::string& call : leftAlone) {
            Log.WriteText("WARNING:  " + call + "\n");
        }
        callsLeftAlone_ += leftAlone.size();
        return true;
    }
    FailureFlag = 1;
    ShowWarning("Can not create C file " + project.src_file);
    return false;
}

bool CGeneration::FunctionScript(const CProject& project, const CFunction& function,
                                 std::string& script) {
    CProgram program;
    if (ParseFile(program, project.c_file) == 0 &&
        SlaveProgramSource(program, function.fname, project.c_file, script)) {
        return true;
    }
    ShowWarning("Can not get script for function " + function.fname + " from " + project.c_file);
    FailureFlag = 1;
    return false;
}

}  // namespace

int GenerateC(const CProject& root) { return CGeneration(root).Run(); }

}  // namespace kestrova

// C generation: for every processor of the system, its software kit, its support header and
// source, and its main file rewritten so that calls of functions placed outside it go through the
// generated stubs; for every slave processor that runs one function, a program of its own.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "cfront/cfront.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "generate/generate.h"
#include "generate/template_step.h"
#include "model/function.h"
#include "model/project.h"
#include "model/system_projects.h"
#include "template/param_trees.h"
#include "template/template_processor.h"

namespace kestrova {

namespace {

std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.c_str();
}

void ChangeDirectory(const std::string& directory) {
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
        Log.Write("Can not return to the directory %s\n", directory.c_str());
    }
}

class CGeneration {
  public:
    explicit CGeneration(CProject& root) : root_(root) {}

    int Run();

  private:
    bool GenerateProject(CProject& project);
    bool GenerateSlave(CProject& project, CFunction& slave);
    bool GenerateSupportFiles(CProject& project);
    bool RewriteMainFile(CProject& project, const std::string& source);
    bool FunctionScript(const CProject& project, const CFunction& function, std::string& script);
    void CopyUserHeaders(const std::string& folder);
    void Generate(TemplateProcessor& processor, const std::string& templateName,
                  const std::string& output, ParamNode* tree) {
        MakeDirectory(DirectoryPart(output));  // a kit without "src/" still gets its sources
        GenerateFile(processor, templateName, output, tree, &FailureFlag);
    }

    CProject& root_;
    std::string startDirectory_;
    std::vector<std::string> userHeaders_;  // the quoted headers of the user's C file
};

int CGeneration::Run() {
    LogBanner("Starting C files generation");
    FailureFlag = 0;
    startDirectory_ = CurrentDirectory();
    userHeaders_ = QuotedHeaders(root_.c_file);
    for (CProject* project : SystemProjects(root_)) {
        if (!GenerateProject(*project)) {
            return 0;
        }
    }
    ChangeDirectory(startDirectory_);
    if (FailureFlag != 0) {
        return 0;
    }
    LogBanner("C files successfully generated");
    return 1;
}

bool CGeneration::GenerateProject(CProject& project) {
    for (CFunction* f = project.functions; f != nullptr; f = f->next) {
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
    CFunction* owner = OwnerOf(project);
    std::string script;
    if (owner == nullptr || !FunctionScript(project, *owner, script)) {
        return false;
    }
    TemplateProcessor processor;
    UsePercentDelimiters(processor);
    std::unique_ptr<ParamNode> tree = BuildScriptTree(script, *owner);
    const std::string intermediate = project.src_file + "c";
    Generate(processor, "nios_slave.xc", intermediate, tree.get());
    CopyUserHeaders(DirectoryPart(intermediate));
    return RewriteMainFile(project, intermediate);
}

// A slave processor that runs only its own function: a kit and a program of its own.
bool CGeneration::GenerateSlave(CProject& project, CFunction& slave) {
    const std::string kit = project.c_dir + slave.fname + "/";
    MakeDirectory(project.c_dir);  // a sub-project's folder: its own kit is copied only later
    CopyDirectory(kit, FilesDir + "nios_slave/nios_slave_custom_sdk/");
    std::string script;
    if (!FunctionScript(project, slave, script)) {
        return false;
    }
    TemplateProcessor processor;
    UsePercentDelimiters(processor);
    std::unique_ptr<ParamNode> tree = BuildScriptTree(script, slave);
    Generate(processor, "nios_slave.xc", kit + "src/" + slave.fname + ".c", tree.get());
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
        if (!CopyFileReported(header, target)) {
            FailureFlag = 1;
        }
    }
}

bool CGeneration::GenerateSupportFiles(CProject& project) {
    std::unique_ptr<ParamNode> tree = BuildProcessorTree(project);
    const bool isRoot = &project == &root_;
    CopyDirectory(project.c_dir, FilesDir + (isRoot ? "nios_master/nios_master_custom_sdk/"
                                                    : "nios_subsystem/nios_subsystem_custom_sdk/"));
    TemplateProcessor header;
    UsePercentDelimiters(header);
    Generate(header, "kestrova.xh", project.c_dir + "src/kestrova.h", tree.get());
    TemplateProcessor source;
    UsePercentDelimiters(source);
    Generate(source, "kestrova.xc", project.c_dir + "src/kestrova.c", tree.get());
    return true;
}

bool CGeneration::RewriteMainFile(CProject& project, const std::string& source) {
    ChangeDirectory(startDirectory_);
    MakeDirectory(DirectoryPart(project.src_file));
    if (RewriteSource(project, project.src_file, source)) {
        return true;
    }
    FailureFlag = 1;
    ShowMessage("Can not create C file");
    return false;
}

bool CGeneration::FunctionScript(const CProject& project, const CFunction& function,
                                 std::string& script) {
    CProgram program;
    if (ParseFile(program, project.c_file) == 0 &&
        ExtractFunctionSource(program, script, function.fname, project.c_file)) {
        return true;
    }
    ShowMessage("Can not get script for function");
    FailureFlag = 1;
    return false;
}

}  // namespace

int GenerateC(CProject& root) { return CGeneration(root).Run(); }

}  // namespace kestrova

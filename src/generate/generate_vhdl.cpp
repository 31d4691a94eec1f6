// VHDL generation: for every project of the system, the multiplexers, managers and controllers of
// its functions placed outside its processor, the hardware functions, the project's top level and
// functions block; then the fixed components and the synthesis files.
#include "core/format.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/prompts.h"
#include "generate/generate.h"
#include "model/system_projects.h"
#include "generate/template_step.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"
#include "template/param_trees.h"
#include "template/template_processor.h"

namespace kestrova {

namespace {

class VhdlGeneration {
  public:
    explicit VhdlGeneration(CProject& root) : root_(root) {}

    int Run();

  private:
    void GenerateProject(CProject& project);
    void GenerateFunction(CFunction& function);
    void GenerateMux(int nb, int size);
    void Generate(const std::string& templateName, const std::string& output, ParamNode* tree) {
        GenerateFile(processor_, templateName, output, tree, &aborted_);
    }
    void CopyComponent(const std::string& name);
    std::string VhdlFile(const std::string& name) const { return root_.vhdl_dir + name; }

    CProject& root_;
    TemplateProcessor processor_;
    int aborted_ = 0;
};

// Parameters the caller reads back (direction out, or in and out) and those it hands in.
void CountDirections(const CFunction& function, int& outputs, int& inputs) {
    outputs = 0;
    inputs = 0;
    for (const CParameter* p = function.parameters; p != nullptr; p = p->next) {
        outputs += p->link.dir != 1 ? 1 : 0;
        inputs += p->link.dir != 2 ? 1 : 0;
    }
}

int VhdlGeneration::Run() {
    LogBanner("Starting VHDL files generation");
    for (CProject* project : SystemProjects(root_)) {
        GenerateProject(*project);
    }
    CopyComponent("counter.vhd");
    CopyComponent("reg.vhd");
    if (root_.sharedram != 0) {
        CopyComponent("shared_ram.vhd");
    }
    std::unique_ptr<ParamNode> system = BuildSystemTree(root_);
    UsePercentDelimiters(processor_);
    Generate("files_to_synthesize.xtxt", VhdlFile("files_to_synthesize.txt"), system.get());
    Generate("system_script.xtcl", VhdlFile("system_script.tcl"), system.get());
    std::unique_ptr<ParamNode> settings;
    BuildProjectTree(root_, settings);
    Generate("default_leonardo_settings.xtcl", VhdlFile("default_leonardo_settings.tcl"),
             settings.get());
    if (aborted_) {
        ShowMessage("Execution aborted");
        return 0;
    }
    LogBanner("VHDL files successfully generated");
    return 1;
}

void VhdlGeneration::GenerateProject(CProject& project) {
    bool hardwareSeen = false;
    for (CFunction* f = project.functions; f != nullptr; f = f->next) {
        f->sharedram = root_.sharedram;
        if (f->hardware == 1) {
            hardwareSeen = true;
            GenerateFunction(*f);
        }
    }
    std::unique_ptr<ParamNode> tree;
    BuildProjectTree(project, tree);
    if (&project == &root_) {
        Generate("system.xvhd", VhdlFile("system.vhd"), tree.get());
    } else {
        Generate("subsystem.xvhd", VhdlFile(project.projname + "_subsystem.vhd"), tree.get());
    }
    Generate("functions_block.xvhd", VhdlFile(project.projname + "_functions_block.vhd"),
             tree.get());
    if (hardwareSeen) {
        Generate("functions_controller.xvhd",
                 VhdlFile(project.projname + "_functions_controller.vhd"), tree.get());
        std::unique_ptr<ParamNode> mux = BuildProjectMuxTree(project);
        Generate("mux.xvhd", VhdlFile(Format("mux%d_%d.vhd", project.nbfunction + 1, 16)),
                 mux.get());
    }
}

void VhdlGeneration::GenerateFunction(CFunction& function) {
    std::unique_ptr<ParamNode> tree;
    BuildFunctionTree(function, tree);
    int outputs = 0;
    int inputs = 0;
    CountDirections(function, outputs, inputs);
    GenerateMux(outputs + 2, 16);
    const std::string manager = VhdlFile(function.fname + "manager.vhd");
    const std::string controller = VhdlFile(function.fname + "controller.vhd");
    if (function.onnios == 1) {
        GenerateMux(inputs + 1, 16);
        Generate("niosmanager.xvhd", manager, tree.get());
        Generate("nioscontroller.xvhd", controller, tree.get());
    } else {
        Generate("function.xvhd", root_.functions_dir + function.fname + ".vhd", tree.get());
        Generate("functionmanager.xvhd", manager, tree.get());
        Generate("functioncontroller.xvhd", controller, tree.get());
    }
}

void VhdlGeneration::GenerateMux(int nb, int size) {
    std::unique_ptr<ParamNode> tree = BuildMuxTree(nb, size);
    Generate("mux.xvhd", VhdlFile(Format("mux%d_%d.vhd", nb, size)), tree.get());
}

void VhdlGeneration::CopyComponent(const std::string& name) {
    if (!CopyFileReported(FilesDir + name, VhdlFile(name))) {
        aborted_ = 1;
    }
}

}  // namespace

int GenerateVhdl(CProject& root) { return VhdlGeneration(root).Run(); }

}  // namespace kestrova

// VHDL generation: for every project of the system, the multiplexers, managers and controllers of
// its functions placed outside its processor, the hardware functions, the project's top level and
// functions block; then the fixed components and the synthesis files. The model is only read.
#include "core/format.h"
#include "core/installation.h"
#include "core/message_log.h"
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

class VhdlGeneration {
  public:
    explicit VhdlGeneration(const CProject& root) : root_(root), outputs_(root, aborted_) {}

    int Run();

  private:
    void GenerateProject(const CProject& project);
    void GenerateFunction(const CFunction& function);
    void GenerateMux(int nb, int size);
    void Generate(const std::string& templateName, const std::string& output, ParamNode* tree) {
        outputs_.Generate(processor_, templateName, output, tree);
    }
    void CopyComponent(const std::string& name) { outputs_.Copy(FilesDir + name, VhdlFile(name)); }
    std::string VhdlFile(const std::string& name) const { return root_.vhdl_dir + name; }
    void WarnOfOutdatedHardware() const;

    const CProject& root_;
    TemplateProcessor processor_;
    int aborted_ = 0;
    GeneratedOutputs outputs_;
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
    if (!CheckSystem(root_)) {
        return 0;
    }
    LogBanner("Starting VHDL files generation");
    for (const CProject* project : SystemProjects(root_)) {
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
    outputs_.GenerateForUser(processor_, "default_leonardo_settings.xtcl",
                             VhdlFile("default_leonardo_settings.tcl"), settings.get(),
                             GeneratedOutputs::UserFile::kSettings);
    outputs_.Finish();
    WarnOfOutdatedHardware();
    if (aborted_) {
        ShowWarning("Execution aborted: the VHDL in " + root_.vhdl_dir +
                    " is not complete; the log says what failed");
        return 0;
    }
    LogBanner("VHDL files successfully generated");
    return 1;
}

void VhdlGeneration::WarnOfOutdatedHardware() const {
    if (outputs_.OutdatedHardware().empty()) {
        return;
    }
    std::string files;
    for (const std::string& file : outputs_.OutdatedHardware()) {
        files += "\n" + file;
    }
    ShowWarning(
        "The ports of your own hardware no longer match the functions' interfaces; the new "
        "skeletons are beside each file, named .new:" +
        files);
}

void VhdlGeneration::GenerateProject(const CProject& project) {
    bool hardwareSeen = false;
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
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
        Generate("mux.xvhd",
                 VhdlFile(Format("mux%d_%d.vhd", HardwareFunctionCount(project) + 1, 16)),
                 mux.get());
    }
}

void VhdlGeneration::GenerateFunction(const CFunction& function) {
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
        outputs_.GenerateForUser(processor_, "function.xvhd",
                                 root_.functions_dir + function.fname + ".vhd", tree.get(),
                                 GeneratedOutputs::UserFile::kHardware);
        Generate("functionmanager.xvhd", manager, tree.get());
        Generate("functioncontroller.xvhd", controller, tree.get());
    }
}

void VhdlGeneration::GenerateMux(int nb, int size) {
    std::unique_ptr<ParamNode> tree = BuildMuxTree(nb, size);
    Generate("mux.xvhd", VhdlFile(Format("mux%d_%d.vhd", nb, size)), tree.get());
}

}  // namespace

int GenerateVhdl(const CProject& root) { return VhdlGeneration(root).Run(); }

}  // namespace kestrova

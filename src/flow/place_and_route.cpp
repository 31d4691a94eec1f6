// Place and route: the system's netlist and every hardware block's netlist go into the Quartus
// project folder, and quartus_cmd compiles the project there in the background. On failure the
// user may look at the report.
#include "core/format.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/prompts.h"
#include "flow/run_command.h"
#include "flow/tool_steps.h"
#include "model/function.h"
#include "model/project.h"
#include "model/system_projects.h"

namespace kestrova {

namespace {

// Every netlist the project needs; false, after saying which is missing, when one is not there.
bool CopyNetlists(const CProject& root) {
    if (!CopyFileReported(root.vhdl_dir + "system.edf", root.quartus_dir + "system.edf",
                          root.dir)) {
        FailureFlag = 1;
        ShowWarning(
            Format("File %ssystem.edf does not exist. Routing cancelled.", root.vhdl_dir.c_str()));
        return false;
    }
    for (const CProject* project : SystemProjects(root)) {
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->hardware == 0 || f->onnios != 0) {
                continue;
            }
            const std::string name = f->fname + ".edf";
            if (!CopyFileReported(root.functions_dir + name, root.quartus_dir + name, root.dir)) {
                FailureFlag = 1;
                ShowWarning(Format("File %s%s does not exist. Routing cancelled.",
                                   root.functions_dir.c_str(), name.c_str()));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int PlaceAndRoute(CProject& root) {
    if (RefuseWhileCommandRuns()) {
        return 0;
    }
    FailureFlag = 0;
    LogBanner("Starting Compilation with Quartus");
    if (!CopyNetlists(root)) {
        return 0;
    }
    const std::string project = root.quartus_dir + "reference_design_16";
    const std::string settings = project + ".csf";
    const std::string report = settings + ".htm";
    auto offerReport = [report](int) {
        OfferToolReport("Compilation aborted.", "Would you like to see the log file?", report);
    };
    const ToolCommand command{{"quartus_cmd", project, "-c", settings},
                              "quartus_cmd " + project + " -c " + settings, root.quartus_dir,
                              "Placement and Routing"};
    const int started = RunCommand(command, 0, offerReport);
    if (started != 1) {
        LogBanner("Placement and Routing aborted by user");
    }
    return started;
}

}  // namespace kestrova

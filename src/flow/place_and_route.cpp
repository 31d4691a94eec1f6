// Place and route: the system's netlist and every hardware block's netlist go into the Quartus
// project folder, and quartus_cmd compiles the project there in the background. On failure the
// user may look at the report.
#include <unistd.h>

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

bool CopyNetlist(const std::string& from, const std::string& to, const std::string& projectFolder) {
    if (!CopyFileReported(from, to, projectFolder)) {
        FailureFlag = 1;
    }
    return FailureFlag == 0;
}

// Every netlist the project needs; false, after saying which is missing, when one is not there.
bool CopyNetlists(const CProject& root) {
    if (!CopyNetlist(root.vhdl_dir + "system.edf", root.quartus_dir + "system.edf", root.dir)) {
        ShowMessage(Format("File %ssystem.edf does not exist. Routing cancelled.",
                           root.vhdl_dir.c_str()));
        return false;
    }
    for (const CProject* project : SystemProjects(root)) {
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->hardware == 0 || f->onnios != 0) {
                continue;
            }
            const std::string name = f->fname + ".edf";
            if (!CopyNetlist(root.functions_dir + name, root.quartus_dir + name, root.dir)) {
                ShowMessage(Format("File %s%s does not exist. Routing cancelled.",
                                   root.functions_dir.c_str(), name.c_str()));
                return false;
            }
        }
    }
    return true;
}

std::string CurrentDirectory() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

}  // namespace

int PlaceAndRoute(CProject& root) {
    FailureFlag = 0;
    LogBanner("Starting Compilation with Quartus");
    if (!CopyNetlists(root)) {
        return 0;
    }
    const std::string remembered = CurrentDirectory();
    if (::chdir(root.quartus_dir.c_str()) != 0) {
        Log.Write("Can not enter the directory %s\n", root.quartus_dir.c_str());
    }
    const std::string project = root.quartus_dir + "reference_design_16";
    const std::string settings = project + ".csf";
    const std::string report = settings + ".htm";
    auto offerReport = [report](int) {
        if (AskYesNo("Compilation aborted. Would you like to the log file?")) {
            OpenWithDefaultViewer(report);
        }
    };
    const int started = RunCommand({"quartus_cmd", project, "-c", settings},
                                   "quartus_cmd " + project + " -c " + settings, 0, offerReport);
    LogBanner(started == 1 ? "Placement and Routing finished"
                           : "Placement and Routing aborted by user");
    if (!remembered.empty() && ::chdir(remembered.c_str()) != 0) {
        Log.Write("Can not return to the directory %s\n", remembered.c_str());
    }
    return started;
}

}  // namespace kestrova

// Synthesis: spectrum on the generated script, in the background, in the VHDL folder where it
// leaves system.edf and exemplar.log. On failure the user may look at the log.
#include <unistd.h>

#include "core/message_log.h"
#include "core/prompts.h"
#include "flow/run_command.h"
#include "flow/tool_steps.h"
#include "model/project.h"

namespace kestrova {

int Synthesize(CProject& root) {
    LogBanner("Starting synthesis with Leonardo Spectrum");
    const std::string script = root.vhdl_dir + "system_script.tcl";
    // The tool writes its results into the current folder; it stays there after the step.
    if (::chdir(root.vhdl_dir.c_str()) != 0) {
        Log.Write("Can not enter the directory %s\n", root.vhdl_dir.c_str());
    }
    const std::string log = root.vhdl_dir + "exemplar.log";
    auto offerLog = [log](int) {
        if (AskYesNo("Synthesize aborted. Would you like to see the .log file?")) {
            OpenWithDefaultViewer(log);
        }
    };
    if (RunCommand({"spectrum", "-file", script}, "spectrum -file " + script, 0, offerLog) == 1) {
        LogBanner("Synthesis finished");
        return 1;
    }
    LogBanner("Synthesis aborted by user");
    return 0;
}

}  // namespace kestrova

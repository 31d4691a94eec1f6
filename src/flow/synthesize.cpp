// Synthesis: spectrum on the generated script, in the background, in the VHDL folder where it
// leaves system.edf and exemplar.log. On failure the user may look at the log.
#include "core/message_log.h"
#include "core/prompts.h"
#include "flow/run_command.h"
#include "flow/tool_steps.h"
#include "model/project.h"

namespace kestrova {

int Synthesize(CProject& root) {
    if (RefuseWhileCommandRuns()) {
        return 0;
    }
    LogBanner("Starting synthesis with Leonardo Spectrum");
    const std::string script = root.vhdl_dir + "system_script.tcl";
    const std::string log = root.vhdl_dir + "exemplar.log";
    auto offerLog = [log](int) {
        OfferToolReport("Synthesize aborted.", "Would you like to see the .log file?", log);
    };
    // The tool writes its results into its working folder.
    const ToolCommand command{{"spectrum", "-file", script}, "spectrum -file " + script,
                              root.vhdl_dir, "Synthesis"};
    if (RunCommand(command, 0, offerLog) == 1) {
        return 1;
    }
    LogBanner("Synthesis aborted by user");
    return 0;
}

}  // namespace kestrova

// The tool commands of the Tools menu from the command line, in the order a user goes through
// them. Each step takes the menu command's common steps first. A tool that runs in the background
// is waited for before the next step, and the first step that fails ends the run.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "batch/command.h"
#include "document/document.h"
#include "flow/flow.h"
#include "generate/generate.h"
#include "serial/serial.h"

namespace kestrova::batch {

const char* const kToolUsage =
    "kestrova-batch [--vhdl] [--c] [--compile] [--synthesize] [--route] [--run [--port DEVICE]]\n"
    "               [--timeout SECONDS] PROJECT.kpr|FILE.c\n"
    "    Runs the Tools menu's commands on the project in this order: Generate VHDL, Generate\n"
    "    C, Compile C, Synthesize, Place and Route, Run. Each takes over the shared-memory choice\n"
    "    and prepares the project's directories first, as the menu commands do. Tools show their\n"
    "    output here and read this program's standard input; background tools are waited for.\n"
    "    --port names the serial port for Run: COM1 (/dev/ttyS0), COM2, ... or a device path.\n"
    "    --timeout SECONDS ends a tool that runs longer (also KESTROVA_TOOL_TIMEOUT); the step\n"
    "    then fails. Exit code 4 at the first step that fails.\n"
    "    Example: kestrova-batch --vhdl --c --compile --timeout 600 demo.kpr\n";

namespace {

struct ToolStep {
    const char* flag;
    std::function<int(CProject& root)> action;
    bool background;  // the tool's end is known only once its waiting thread has reported
};

}  // namespace

int RunToolCommand(Arguments& arguments) {
    SerialLink link;
    const std::vector<ToolStep> toolSteps = {
        {"--vhdl", GenerateVhdl, false},
        {"--c", GenerateC, false},
        {"--compile", Compile, false},
        {"--synthesize", Synthesize, true},
        {"--route", PlaceAndRoute, true},
        {"--run", [&link](CProject& root) { return ExecuteOnBoard(root, link); }, true},
    };
    std::vector<const ToolStep*> steps;
    for (const ToolStep& step : toolSteps) {
        if (arguments.TakeFlag(step.flag)) {
            steps.push_back(&step);
        }
    }
    if (const std::optional<std::string> port = arguments.TakeValue("--port")) {
        link.Settings().comNumber = *port;
    }
    std::string timeoutError;
    if (const std::optional<long> seconds = TakeTimeout(arguments, timeoutError)) {
        SetCommandTimeLimit(std::chrono::seconds(*seconds));
    } else if (!timeoutError.empty()) {
        return UsageError(timeoutError);
    }
    CKestrova2Doc document;
    if (const int code = OpenCommandFile(arguments, document); code != kExitOk) {
        return code;
    }
    for (const ToolStep* step : steps) {
        CProject* root = BeginToolCommand(document);
        if (root == nullptr || step->action(*root) == 0) {
            return kExitFailed;
        }
        if (step->background) {
            WaitForBackgroundCommand();
            if (LastExitCode() != 0) {
                return kExitFailed;
            }
        }
    }
    return kExitOk;
}

}  // namespace kestrova::batch

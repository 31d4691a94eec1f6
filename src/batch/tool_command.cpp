// The tool commands of the Tools menu from the command line, in the order a user goes through
// them. Each step takes the menu command's common steps first; the first step that fails ends
// the run.
#include "batch/command.h"
#include "document/document.h"
#include "generate/generate.h"

namespace kestrova::batch {

const char* const kToolUsage =
    "kestrova-batch [--vhdl] [--c] PROJECT.kpr|FILE.c\n"
    "    Runs Tools > Generate VHDL (--vhdl) and then Tools > Generate C (--c) on the project,\n"
    "    as the menu commands do: the shared-memory choice is taken over and the project's\n"
    "    directories are prepared first. Exit code 4 at the first step that fails.\n";

namespace {

struct ToolStep {
    const char* flag;
    int (*action)(CProject& root);
};

// In the order of the Tools menu, which is the order they run in.
const ToolStep kToolSteps[] = {
    {"--vhdl", GenerateVhdl},
    {"--c", GenerateC},
};

}  // namespace

int RunToolCommand(Arguments& arguments) {
    std::vector<const ToolStep*> steps;
    for (const ToolStep& step : kToolSteps) {
        if (arguments.TakeFlag(step.flag)) {
            steps.push_back(&step);
        }
    }
    const std::optional<std::string> file = arguments.TakeFile();
    if (!file) {
        return UsageError(arguments.Error());
    }
    if (const int code = StartSession(); code != kExitOk) {
        return code;
    }
    CKestrova2Doc document;
    if (!document.OpenFile(*file)) {
        return kExitOpenFailed;
    }
    for (const ToolStep* step : steps) {
        CProject* root = BeginToolCommand(document);
        if (root == nullptr || step->action(*root) == 0) {
            return kExitFailed;
        }
    }
    return kExitOk;
}

}  // namespace kestrova::batch

// kestrova-batch: the headless face of Kestrova.
#include <cstdio>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/signals.h"

namespace {

using namespace kestrova::batch;

// The usage member holds the address of a text pointer defined in another source file. The table
// can thus be filled without reading that pointer, which PrintUsage follows at run time.
struct Command {
    const char* option;  // the option that chooses the command
    int (*run)(Arguments&);
    const char* const* usage;  // none when another row of the same command prints it
};

// One row per command; the document command runs when none of these options is given.
const Command kCommands[] = {
    {nullptr, RunDocumentCommand, &kDocumentUsage},
    {"--dump-program", RunDumpProgram, &kDumpProgramUsage},
    {"--rewrite", RunRewrite, &kRewriteUsage},
    {"--expand", RunExpand, &kExpandUsage},
    {"--print-tree", RunPrintTree, &kPrintTreeUsage},
    {"--cosim", RunCosim, &kCosimUsage},
    {"--vhdl", RunToolCommand, &kToolUsage},
    {"--c", RunToolCommand, nullptr},
    {"--compile", RunToolCommand, nullptr},
    {"--synthesize", RunToolCommand, nullptr},
    {"--route", RunToolCommand, nullptr},
    {"--run", RunToolCommand, nullptr},
};

void PrintUsage() {
    std::fputs("Usage:\n", stdout);
    for (const Command& command : kCommands) {
        // The tool command has several rows but carries its text on the first alone, so it is
        // printed once.
        if (command.usage != nullptr) {
            std::fputs(*command.usage, stdout);
        }
    }
    std::fputs(
        "\nKESTROVA_DIR must name the Kestrova installation. Messages go to standard error, the\n"
        "log to standard output (its errors and warnings to standard error too). Exit codes: 0\n"
        "success, 1 installation missing, 2 wrong command line, 3 file not opened, 4 the command\n"
        "failed. Ended by a signal (Ctrl-C), it ends the tool it runs first.\n",
        stdout);
}

int Run(int argc, char** argv) {
    Arguments arguments(std::vector<std::string>(argv + 1, argv + argc));
    // Help is looked for before the table, so it wins over a command wherever it stands on the
    // line.
    if (arguments.TakeFlag("--help") || arguments.TakeFlag("-h")) {
        PrintUsage();
        return kExitOk;
    }
    // The first row whose option is present wins, whatever the order on the command line: "--vhdl
    // --cosim" runs RunCosim, whose row comes earlier. Has leaves the option in place, since the
    // command takes it out itself.
    for (const Command& command : kCommands) {
        if (command.option != nullptr && arguments.Has(command.option)) {
            return command.run(arguments);
        }
    }
    return RunDocumentCommand(arguments);
}

}  // namespace

int main(int argc, char** argv) {
    // A new thread inherits the signal mask of the one that starts it, so the signals must be
    // blocked before other threads exist.
    kestrova::batch::EndToolsWithTheProgram();
    // ExitCode is here the function, which hides the enum of the same name. It does not return
    // while a signal is ending the program.
    return kestrova::batch::ExitCode(Run(argc, argv));
}

// --cosim: generation, then the co-simulation of the partitioned program against its system.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "batch/command.h"
#include "core/paths.h"
#include "cosim/cosim.h"
#include "document/document.h"
#include "generate/generate.h"

namespace kestrova::batch {

const char* const kCosimUsage =
    "kestrova-batch --cosim [--check] [--wave FILE] [--cycles N] PROJECT.kpr|FILE.c\n"
    "    Generates the VHDL and the C files, then runs every processor's program on this\n"
    "    computer against a GHDL simulation of the generated system, in the project's cosim_dir.\n"
    "    A hardware function whose file is still the skeleton runs as a model computed by its C\n"
    "    function. The program's output is the original's; the profile (calls and CYCLES of\n"
    "    each function, cycles each processor waited) goes to standard error and the log.\n"
    "    --check runs each call of a function placed outside in software too and stops at the\n"
    "    first result that differs. --wave writes a GHW waveform for GTKWave. --cycles bounds\n"
    "    one call (default 1000000). Exit code 4 when the run failed or a check differed.\n";

int RunCosim(Arguments& arguments) {
    arguments.TakeFlag("--cosim");
    CosimOptions options;
    options.check = arguments.TakeFlag("--check");
    if (const std::optional<std::string> wave = arguments.TakeValue("--wave")) {
        options.wave = MakeAbsolute(*wave);
    }
    if (const std::optional<std::string> cycles = arguments.TakeValue("--cycles")) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(cycles->c_str(), &end, 10);
        if (cycles->empty() || *end != '\0' || errno != 0 || value <= 0) {
            return UsageError("--cycles wants a number of clock cycles, not \"" + *cycles + "\"");
        }
        options.cycles = value;
    }
    CKestrova2Doc document;
    if (const int code = OpenCommandFile(arguments, document, LogStream::kStandardError);
        code != kExitOk) {
        return code;
    }
    for (int (*generate)(const CProject&) : {GenerateVhdl, GenerateC}) {
        CProject* root = BeginToolCommand(document);
        if (root == nullptr || generate(*root) == 0) {
            return kExitFailed;
        }
    }
    CProject* root = BeginToolCommand(document);
    return root != nullptr && Cosimulate(*root, options) == 1 ? kExitOk : kExitFailed;
}

}  // namespace kestrova::batch

// --cosim: generation, then the co-simulation of the partitioned program against its system.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "batch/command.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "cosim/cosim.h"
#include "document/document.h"
#include "generate/generate.h"

namespace kestrova::batch {

const char* const kCosimUsage =
    "kestrova-batch --cosim [--check] [--wave FILE] [--cycles N] [--timeout SECONDS]\n"
    "               PROJECT.kpr|FILE.c\n"
    "    Generates the VHDL and the C files, then runs every processor's program on this\n"
    "    computer against a GHDL simulation of the generated system, in the project's cosim_dir.\n"
    "    A hardware function whose file is still the skeleton runs as a model computed by its C\n"
    "    function. The program's output is the original's; the profile (calls and CYCLES of\n"
    "    each function, cycles each processor waited) goes to standard error and the log.\n"
    "    --check runs each call of a function placed outside in software too and stops at the\n"
    "    first result that differs. --wave writes a GHW waveform for GTKWave. --cycles bounds\n"
    "    one call (default 1000000). --timeout (also KESTROVA_TOOL_TIMEOUT) ends a run that takes\n"
    "    longer, a program computing for ever included. Exit code 4 when the run failed or a\n"
    "    check differed.\n";

// The options are taken out and their values checked before OpenCommandFile, which accepts just
// one leftover argument. A bad --wave, --timeout or --cycles therefore ends with kExitUsage before
// the session starts or a file is opened.
int RunCosim(Arguments& arguments) {
    arguments.TakeFlag("--cosim");
    CosimOptions options;
    options.check = arguments.TakeFlag("--check");
    if (const std::optional<std::string> wave = arguments.TakeValue("--wave")) {
        struct stat status {};
        // A path that does not exist yet passes: stat fails, so the directory test is not reached.
        // Only an empty path or an existing directory is refused.
        if (wave->empty() || (::stat(wave->c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
            return UsageError("--wave wants the path of a file to write, not \"" + *wave + "\"");
        }
        const std::string folder = DirectoryPart(MakeAbsolute(*wave));
        // The waveform file may still be missing, so write permission is tested on its folder: for
        // "out/run.ghw" that is the absolute path of out.
        if (::access(folder.c_str(), W_OK) != 0) {
            return UsageError("--wave: cannot write into " + folder + ": " + SystemError(errno));
        }
        options.wave = MakeAbsolute(*wave);
    }
    std::string timeoutError;
    // No seconds can mean two things: neither the option nor the variable was given, which keeps
    // the value CosimOptions starts with, or the value was bad. Only the error text tells them
    // apart.
    if (const std::optional<long> seconds = TakeTimeout(arguments, timeoutError)) {
        options.seconds = *seconds;
    } else if (!timeoutError.empty()) {
        return UsageError(timeoutError);
    }
    if (const std::optional<std::string> cycles = arguments.TakeValue("--cycles")) {
        const std::optional<long> value = PositiveNumber(*cycles);
        if (!value) {
            return UsageError("--cycles wants a number of clock cycles, not \"" + *cycles + "\"");
        }
        options.cycles = *value;
    }
    CKestrova2Doc document;
    // Standard output is left to the program that is run, so the whole log goes to standard error.
    if (const int code = OpenCommandFile(arguments, document, LogStream::kStandardError);
        code != kExitOk) {
        return code;
    }
    // VHDL is generated before C, and each step asks BeginToolCommand for the root again instead
    // of keeping the earlier pointer. A generator reports failure with 0, the reverse of the exit
    // codes, where 0 is success.
    for (int (*generate)(const CProject&) : {GenerateVhdl, GenerateC}) {
        CProject* root = BeginToolCommand(document);
        if (root == nullptr || generate(*root) == 0) {
            return kExitFailed;
        }
    }
    CProject* root = BeginToolCommand(document);
    // Only a result of exactly 1 counts as success; a null root skips the run.
    return root != nullptr && Cosimulate(*root, options) == 1 ? kExitOk : kExitFailed;
}

}  // namespace kestrova::batch

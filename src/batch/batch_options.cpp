/*
 * Turns the argument list into a BatchOptions in one pass from left to right, and supplies the
 * help text as one fixed string. ParseOptions stops at the first mistake and returns it as text in
 * the error field. A caller has to look at that field before relying on the options, which may be
 * half filled by then. Nothing is printed here and the process is not ended.
 */
#include "batch/batch_options.h"

namespace kestrova::batch {

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    BatchOptions& options = parsed.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--print") {
            options.print = true;
        } else if (argument == "--save") {
            if (i + 1 >= arguments.size()) {
                parsed.error = "--save needs a path";
                return parsed;
            }
            // The next argument is the path whatever it looks like: "--save --print a.kpr" saves
            // to a path named --print. The increment keeps the loop from reading the path again as
            // the file.
            options.savePath = arguments[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short for this branch and counts as a file name.
            parsed.error = "unknown option " + argument;
            return parsed;
        } else if (options.file.empty()) {
            options.file = argument;
        } else {
            parsed.error = "only one file can be opened, not also " + argument;
            return parsed;
        }
    }
    // Tested after the loop because --help may stand anywhere. It lifts the need for a file, but
    // an unknown option beside it is still an error.
    if (!options.help && options.file.empty()) {
        parsed.error = "no file given";
    }
    return parsed;
}

std::string UsageText() {
    return "Usage: kestrova-batch [--print] [--save PATH] FILE.kpr\n"
           "\n"
           "Opens a Kestrova project file as the desktop program does, without a window.\n"
           "\n"
           "  --print      print the system as an outline: each processor's project, its\n"
           "               functions with their placement, each parameter with its direction\n"
           "               and passing, and whether the shared memory is used\n"
           "  --save PATH  save the project file to PATH, after preparing the project's\n"
           "               directories beside the C file\n"
           "  --help       show this text\n"
           "\n"
           "KESTROVA_DIR must name the Kestrova installation. Messages go to standard error,\n"
           "the log to standard output. The exit code is 0 on success, 1 when the installation\n"
           "is missing, 2 for a wrong command line, 3 when the file cannot be opened and 4 when\n"
           "it cannot be saved.\n";
}

}  // namespace kestrova::batch

/*
 * Opens one file in a document, prints its outline if asked, and then saves it if asked. The two
 * options are taken out first because OpenCommandFile accepts a single leftover argument as the
 * file. Its code is handed back unchanged when it is not kExitOk, so nothing is printed or saved
 * unless the file opened.
 */
#include <cstdio>

#include "batch/command.h"
#include "batch/outline.h"
#include "document/document.h"

namespace kestrova::batch {

const char* const kDocumentUsage =
    "kestrova-batch [--print] [--save PATH] FILE\n"
    "    Opens FILE (.kpr or .c) as the desktop program does. --print shows the system as an\n"
    "    outline: each processor, its functions with their placement, each parameter with\n"
    "    its direction and passing, and whether the shared memory is used. --save writes\n"
    "    the project file to PATH after preparing the project's directories.\n";

int RunDocumentCommand(Arguments& arguments) {
    const bool print = arguments.TakeFlag("--print");
    const std::optional<std::string> savePath = arguments.TakeValue("--save");
    CKestrova2Doc document;
    if (const int code = OpenCommandFile(arguments, document); code != kExitOk) {
        return code;
    }
    if (print) {
        std::fputs(SystemOutline(document).c_str(), stdout);
    }
    if (savePath && !document.SaveAs(*savePath)) {
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace kestrova::batch

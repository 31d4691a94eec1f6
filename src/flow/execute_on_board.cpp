// Running on the board: the slave processors' programs go over the serial link first, depth first
// (a subsystem's own slaves before the subsystem), then nios-run starts the main program in the
// background.
#include "flow/run_command.h"
#include "flow/tool_steps.h"
#include "model/function.h"
#include "model/project.h"
#include "serial/serial.h"

namespace kestrova {

namespace {

bool SendSlavePrograms(const CProject& project, SerialLink& link) {
    for (const CFunction* f = project.functions; f != nullptr; f = f->next) {
        if (f->onnios == 0 && !f->IsSubsystem()) {
            continue;
        }
        std::string file;
        if (f->IsSubsystem()) {
            if (!SendSlavePrograms(*f->subproject, link)) {
                return false;
            }
            file = f->subproject->c_dir + "src/" + f->fname + ".srec";
        } else {
            file = project.c_dir + f->fname + "/src/" + f->fname + ".srec";
        }
        if (!link.SendFile(file)) {
            return false;
        }
        link.ClosePort();
    }
    return true;
}

}  // namespace

int ExecuteOnBoard(CProject& root, SerialLink& link) {
    if (RefuseWhileCommandRuns()) {
        return 0;
    }
    if (!SendSlavePrograms(root, link)) {
        return 0;
    }
    std::string program = root.src_file;
    if (!program.empty()) {
        program.pop_back();
    }
    program += "srec";
    // A nios-run that cannot be started is a failed run, not a started one.
    return RunCommand(ToolCommand{{"nios-run", program}, "nios-run " + program, {}, "Run on board"},
                      0);
}

}  // namespace kestrova

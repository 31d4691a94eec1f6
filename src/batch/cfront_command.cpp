// The C front end from the command line: the program model of a C file, and a processor's source
// rewritten for partitioned execution, for checking by hand.
#include <cstdio>
#include <iostream>

#include "batch/command.h"
#include "cfront/cfront.h"
#include "core/core.h"
#include "document/document.h"
#include "model/model.h"

namespace kestrova::batch {

// Two commands share one shape: take the options, then the one file left, start the session, and
// only then touch the input. The first parses a C file into a CProgram and prints it; the second
// opens a project, searches its tree of subprojects for the named processor and passes that to
// RewriteSource. Each stage that fails returns its own exit code, so a usage error ends the
// command before the session starts.
const char* const kDumpProgramUsage =
    "kestrova-batch --dump-program FILE.c\n"
    "    Parses FILE.c and writes its program model (functions, parameters, calls, lines and\n"
    "    positions) to standard output; exit code 4 when the parse fails.\n";

const char* const kRewriteUsage =
    "kestrova-batch --rewrite OUTPUT --processor NAME [--source SRC] PROJECT.kpr\n"
    "    Writes to OUTPUT the C source SRC (by default the project's C file) rewritten for the\n"
    "    processor NAME (\"root\" or a slave processor's function name): calls of hardware\n"
    "    functions go through their stubs and the user's main becomes prim_main.\n";

namespace {

// Depth-first search by projname: a project is compared before its subsystems, so the first match
// in list order wins if a name occurs twice. Each subsystem must already have its subproject,
// which is dereferenced here. The result points into the given tree and is null when nothing
// matches.
CProject* FindProcessor(CProject& project, const std::string& name) {
    if (project.projname == name) {
        return &project;
    }
    for (CFunction* f = project.functions; f != nullptr; f = f->next) {
        if (f->IsSubsystem()) {
            if (CProject* found = FindProcessor(*f->subproject, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

int RunDumpProgram(Arguments& arguments) {
    // Must come before TakeFile, which reports an option still left as unknown.
    arguments.TakeFlag("--dump-program");
    const std::optional<std::string> file = arguments.TakeFile();
    if (!file) {
        return UsageError(arguments.Error());
    }
    if (const int code = StartSession(); code != kExitOk) {
        return code;
    }
    const std::string path = MakeAbsolute(*file);
    std::string source;
    if (!ReadSourceFile(path, source)) {
        std::fprintf(stderr, "kestrova-batch: cannot read %s\n", path.c_str());
        return kExitOpenFailed;
    }
    CProgram program;
    const int result = ParseSourceOf(program, std::move(source), path);
    // Printed whatever the parse returned, so output alone does not mean success; the exit code
    // tells.
    program.Print(std::cout);
    std::cout.flush();
    return result == 0 ? kExitOk : kExitFailed;
}

int RunRewrite(Arguments& arguments) {
    const std::optional<std::string> output = arguments.TakeValue("--rewrite");
    const std::optional<std::string> processor = arguments.TakeValue("--processor");
    const std::optional<std::string> source = arguments.TakeValue("--source");
    const std::optional<std::string> file = arguments.TakeFile();
    if (!file || !output) {
        return UsageError(arguments.Error());
    }
    if (!processor) {
        return UsageError("--rewrite needs --processor NAME");
    }
    if (const int code = StartSession(); code != kExitOk) {
        return code;
    }
    CKestrova2Doc document;
    if (!document.OpenFile(*file)) {
        return kExitOpenFailed;
    }
    PrepareSubprojects(*document.project);
    CProject* target = FindProcessor(*document.project, *processor);
    if (target == nullptr) {
        std::fprintf(stderr, "kestrova-batch: the project has no processor named %s\n",
                     processor->c_str());
        return kExitFailed;
    }
    // Without --source this is the C file of the processor found, so for a slave its subproject's,
    // not the opened project's.
    const std::string sourcePath = source ? MakeAbsolute(*source) : target->c_file;
    if (!RewriteSource(*target, MakeAbsolute(*output), sourcePath)) {
        ShowWarning("Can not create C file");
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace kestrova::batch

// Compilation: a bash script that sets up the SDK and builds every processor's program in its
// "src" folder, run in waiting mode so that the user follows it in its console.
//
// The script ends with the exit code of the first failed build (1), not with that of its final
// prompt, so that a failed build is reported as one; the prompt reads standard input, which a
// console without a user closes.
#include <string>

#include "core/paths.h"
#include "core/project_output.h"
#include "core/prompts.h"
#include "flow/run_command.h"
#include "flow/shell_quote.h"
#include "flow/tool_steps.h"
#include "model/function.h"
#include "model/project.h"
#include "model/system_projects.h"

namespace kestrova {

namespace {

std::string Build(const std::string& directory, const std::string& files) {
    return "cd " + ShellQuote(directory) + " || failed=1\nnios-build -m16 " + files +
           " || failed=1\n";
}

std::string CompileScript(const CProject& root) {
    std::string script = "source \"$NIOSSDK/nios_bash\"\nfailed=0\n";
    for (const CProject* project : SystemProjects(root)) {
        for (const CFunction* f = project->functions; f != nullptr; f = f->next) {
            if (f->onnios != 0 && !f->IsSubsystem()) {
                script += Build(project->c_dir + f->fname + "/src",
                                ShellQuote(FileNamePart(f->fname) + ".c"));
            }
        }
        if (project->projname.empty()) {
            continue;
        }
        const std::string program = project == &root ? FileNamePart(project->c_file)
                                                      : project->projname + ".c";
        script += Build(project->c_dir + "src", "kestrova.c " + ShellQuote(program));
    }
    return script + "\necho 'Press a key...'\nread fin\nexit $failed\n";
}

}  // namespace

int Compile(CProject& root) {
    if (RefuseWhileCommandRuns()) {
        return 0;
    }
    const std::string path = root.c_dir + "compile_script";
    OutputOptions options;
    options.projectFolder = root.dir;
    const OutputResult written = WriteOutputFile(path, CompileScript(root), options);
    if (!written.Ok()) {
        ShowWarning("Can not create compile script " + path + ": " + written.reason);
        return 0;
    }
    if (RunCommand(ToolCommand{{"bash", path}, "bash " + path, root.c_dir, "Compilation"}, 1) ==
        1) {
        return 1;
    }
    ShowWarning("Error with compilation of the programs in " + root.c_dir);
    return 0;
}

}  // namespace kestrova

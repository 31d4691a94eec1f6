#include "document/tool_command.h"

#include "cfront/cfront.h"
#include "core/prompts.h"
#include "document/kestrova2_doc.h"
#include "model/project_directories.h"

namespace kestrova {

CProject* BeginToolCommand(CKestrova2Doc& document) {
    if (document.State() != DocumentState::kOpen || !document.project) {
        ShowWarning("No project open");
        return nullptr;
    }
    if (document.memory) {
        document.project->sharedram = document.memory->shared;
    }
    PrepareProjectDirectories(*document.project);
    // The user may have edited the C file since it was read.
    NoteProgramFacts(*document.project);
    return document.project.get();
}

}  // namespace kestrova

#include "model/diagram_style.h"
#include "model/function.h"
#include "model/project.h"

namespace kestrova {

// Software functions are drawn alone: their parameters and lines are hidden while they run on a
// processor. Hardware ones bring theirs along.
void CProject::Draw(DrawingSurface& surface, int mode) {
    if (visible != 1) {
        return;
    }
    diagram_style::ShadowedBox(surface, rect, diagram_style::kProcessor);
    if (IsRoot()) {
        diagram_style::WriteInset(surface, rect.left, rect.top, diagram_style::kMainProcessorLabel);
    }
    for (CFunction* f = functions; f != nullptr; f = f->next) {
        if (f->hardware == 0) {
            f->Draw(surface, 2);
        }
    }
    if ((mode & 1) == 0) {
        return;
    }
    for (CFunction* f = functions; f != nullptr; f = f->next) {
        if (f->hardware == 1) {
            f->Draw(surface, 1);
        }
    }
}

}  // namespace kestrova

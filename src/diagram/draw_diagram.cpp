#include "diagram/draw_diagram.h"

#include "model/diagram_style.h"

namespace kestrova {

void PaintDiagram(CKestrova2Doc& document, DrawingSurface& surface) {
    if (document.project != nullptr) {
        document.project->Draw(surface, 1);
    }
    if (document.memory != nullptr) {
        document.memory->Draw(surface, 2);
    }
}

void ClearDiagram(DrawingSurface& surface) {
    surface.FillRect(diagram_style::kClearedArea, diagram_style::kBackground);
}

}  // namespace kestrova

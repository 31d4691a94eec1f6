#include "diagram/draw_diagram.h"

#include "diagram/layout_diagram.h"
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

std::optional<Size> RefreshDiagram(CKestrova2Doc& document, DrawingSurface& window,
                                   DiagramScroller& scroller) {
    const std::optional<Size> area = LayoutDiagram(document, window);
    if (area) {
        scroller.SetScrollArea(*area);
    }
    ClearDiagram(window);
    scroller.ScrollTo({0, 0});
    PaintDiagram(document, window);
    return area;
}

}  // namespace kestrova

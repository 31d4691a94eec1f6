// Drawing the laid-out diagram, and the refresh that follows every change: lay out, clear,
// scroll back to the top-left corner, draw. The library cannot scroll; the view does that part.
#pragma once

#include <optional>

#include "core/drawing_surface.h"
#include "core/geometry.h"
#include "document/kestrova2_doc.h"

namespace kestrova {

// Draws the root project with everything under it, then the shared memory, at the places of the
// last layout. This is all a paint (or a print) does.
void PaintDiagram(CKestrova2Doc& document, DrawingSurface& surface);

// Fills the area a full redraw covers with the background.
void ClearDiagram(DrawingSurface& surface);

// The scrolling side of the view.
class DiagramScroller {
  public:
    virtual ~DiagramScroller() = default;
    // Total size; the page and line steps go back to their defaults.
    virtual void SetScrollArea(Size total) = 0;
    virtual void ScrollTo(Point position) = 0;
};

// LayoutDiagram, then the scroll area, clear, scroll to (0, 0) and PaintDiagram on the window's
// surface. Returns the scroll area it set, if the document had anything to lay out.
std::optional<Size> RefreshDiagram(CKestrova2Doc& document, DrawingSurface& window,
                                   DiagramScroller& scroller);

}  // namespace kestrova

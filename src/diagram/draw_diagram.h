// Drawing the laid-out diagram. The refresh that follows a change (lay out, clear, draw) is the
// view's, which keeps its scroll position.
#pragma once

#include "core/drawing_surface.h"
#include "core/geometry.h"
#include "document/kestrova2_doc.h"

namespace kestrova {

// Draws the root project with everything under it, then the shared memory, at the places of the
// last layout. This is all a paint (or a print) does.
void PaintDiagram(CKestrova2Doc& document, DrawingSurface& surface);

// Fills the area a full redraw covers with the background.
void ClearDiagram(DrawingSurface& surface);

}  // namespace kestrova

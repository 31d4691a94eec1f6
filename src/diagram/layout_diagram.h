// The whole diagram is laid out again from the model after every change; nothing is placed by
// hand and nothing is kept between two layouts but the model's own geometry fields.
#pragma once

#include <optional>

#include "core/drawing_surface.h"
#include "core/geometry.h"
#include "document/kestrova2_doc.h"
#include "model/memory.h"
#include "model/project.h"

namespace kestrova {

// What the view's scroll area is before the first layout of a document.
inline constexpr Size kInitialScrollArea{100, 100};

// Places the main processor, the shared memory and the hardware column, writing the geometry
// into the model, and returns the size the scroll area must take. Without a root project or a
// memory nothing is laid out and the scroll area stays as it was (no value).
std::optional<Size> LayoutDiagram(CProject* root, CMemory* memory, DrawingSurface& surface);
std::optional<Size> LayoutDiagram(CKestrova2Doc& document, DrawingSurface& surface);

}  // namespace kestrova

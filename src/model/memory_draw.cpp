#include "model/diagram_style.h"
#include "model/memory.h"

namespace kestrova {

// Drawn whatever visible says: the shared memory is always part of the system.
void CMemory::Draw(DrawingSurface& surface, int) {
    using namespace diagram_style;
    ShadowedBox(surface, rect, shared == 1 ? kMemoryShared : kMemoryNotShared);
    const int line = surface.MeasureText("memory").height;
    WriteInset(surface, rect.left, rect.top, "shared");
    WriteInset(surface, rect.left, rect.top + line, "memory");
    WriteInset(surface, rect.left, rect.top + 2 * line, shared == 1 ? "yes" : "no");
}

}  // namespace kestrova

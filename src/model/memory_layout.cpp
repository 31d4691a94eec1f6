#include "model/memory.h"

namespace kestrova {

namespace {

constexpr int kPadRight = 4;
constexpr int kLines = 3;  // "shared", "memory", "yes" or "no"

}  // namespace

Rect CMemory::Layout(DrawingSurface& surface, int x, int y) {
    const Size label = surface.MeasureText("memory");
    rect = {x, y, x + label.width + kPadRight, y + kLines * label.height};
    return rect;
}

}  // namespace kestrova

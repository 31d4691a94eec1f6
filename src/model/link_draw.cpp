#include "model/diagram_style.h"
#include "model/link.h"

namespace kestrova {

// A parameter's line runs left to right from its function: the head at the end points right, into
// the parameter (data goes out), the one at the start points left, into the function (data comes
// in).
void CLink::Draw(DrawingSurface& surface, int) {
    using namespace diagram_style;
    if (visible != 1) {
        return;
    }
    surface.Lines(Corners(), width, kInk);
    constexpr int a = kArrowHead;
    if ((dir & 2) != 0) {
        surface.FilledPolygon({{end.x - a, end.y - a}, {end.x - a, end.y + a}, end}, kBackground);
    }
    if ((dir & 1) != 0) {
        surface.FilledPolygon({{start.x + a, start.y - a}, {start.x + a, start.y + a}, start},
                              kBackground);
    }
}

}  // namespace kestrova

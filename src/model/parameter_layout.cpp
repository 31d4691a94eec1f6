/*
 * Measures a parameter's texts and sets its two rectangles.
 */
#include "model/diagram_style.h"
#include "model/parameter.h"

namespace kestrova {

namespace {

constexpr int kNamePadRight = 5;
constexpr int kModePadRight = 2;

}  // namespace

Rect CParameter::Layout(DrawingSurface& surface, int x, int y) {
    const Size name = surface.MeasureText(Label());
    Rect box{x, y, x + name.width + kNamePadRight, y + name.height};
    const int modeWidth =
        surface.MeasureText(diagram_style::ModeText(byvalue)).width + kModePadRight;
    // With a name 30 wide at x = 10 and a mode text 20 wide, moderect runs from 45 to 67 and
    // namerect from 10 to 67.
    moderect = {box.right, box.top, box.right + modeWidth, box.bottom};
    box.right += modeWidth;
    namerect = box;
    return namerect;
}

}  // namespace kestrova

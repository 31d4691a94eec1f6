/*
 * Box and text drawing shared by the diagram's classes.
 */
#include "model/diagram_style.h"

namespace kestrova::diagram_style {

void ShadowedBox(DrawingSurface& surface, const Rect& box, Color fill) {
    // With kShadow 5, a box from (0, 0) to (100, 40) gets strips (5, 40) to (105, 45) and (100, 5)
    // to (105, 45).
    surface.FillRect({box.left + kShadow, box.bottom, box.right + kShadow, box.bottom + kShadow},
                     kShadowColor);
    surface.FillRect({box.right, box.top + kShadow, box.right + kShadow, box.bottom + kShadow},
                     kShadowColor);
    surface.FillRect(box, fill);
}

void WriteInset(DrawingSurface& surface, int left, int top, const std::string& text) {
    surface.WriteText({left + kTextInset, top}, text);
}

}  // namespace kestrova::diagram_style

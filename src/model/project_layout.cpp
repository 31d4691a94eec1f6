#include <algorithm>

#include "model/diagram_style.h"
#include "model/function.h"
#include "model/project.h"

namespace kestrova {

namespace {

// A processor with nothing listed is still a visible 20 by 3 strip.
constexpr int kEmptyWidth = 20;
constexpr int kEmptyHeight = 3;
// The main processor's label gets some air right of it and below it.
constexpr int kLabelPadRight = 5;
constexpr int kLabelPadBelow = 10;
constexpr int kNamePadRight = 2;
constexpr int kNamePadBelow = 3;
// The box reaches this far above the first and below the last listed function.
constexpr int kFrame = 10;

}  // namespace

Rect CProject::Layout(DrawingSurface& surface, int x, int y) {
    Rect box{x, y, x + kEmptyWidth, y + kEmptyHeight};
    if (IsRoot()) {
        const Size label = surface.MeasureText(diagram_style::kMainProcessorLabel);
        box.right = box.left + label.width + kLabelPadRight;
        box.bottom = box.top + label.height + kLabelPadBelow;
    }
    for (CFunction* f = functions; f != nullptr; f = f->next) {
        if (f->hardware != 0) {
            continue;
        }
        const Size name = surface.MeasureText(f->fname);
        box.right = std::max(box.right, box.left + name.width + kNamePadRight);
        f->rect = {box.left, box.bottom, box.right, box.bottom + name.height + kNamePadBelow};
        box.bottom += name.height + kNamePadBelow;
    }
    // Hardware functions too: their own layout, which comes later, overwrites it.
    for (CFunction* f = functions; f != nullptr; f = f->next) {
        f->rect.right = box.right;
    }
    rect = {box.left, box.top - kFrame, box.right, box.bottom + kFrame};
    return rect;
}

}  // namespace kestrova

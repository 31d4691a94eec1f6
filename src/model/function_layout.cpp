// A function outside its processor is a box with a label line and its name. Its parameters stand
// in a column to its right; a slave's own hardware blocks continue that column below them.
#include <algorithm>

#include "model/diagram_style.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"

namespace kestrova {

namespace {

using namespace diagram_style;

constexpr int kLabelPadBelow = 5;  // room for the rule under the label
constexpr int kNameRoom = 30;
constexpr int kPadRight = 5;
// A parameter line leaves this far inside the function's top and bottom edges; the turns are
// spread from kTurnFirst right of the function to kTurnRoom - kTurnFirst before the parameter.
constexpr int kLineInset = 5;
constexpr int kTurnRoom = 20;
constexpr int kTurnFirst = 10;

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

int MiddleY(const Rect& r) { return (r.top + r.bottom) / 2; }

// Lines of several parameters are spread over the function's right edge and turn at staggered
// places, so that they never cross.
void JoinParameter(const Rect& box, CParameter& parameter, int i, int n) {
    CLink& link = parameter.link;
    const Rect& target = parameter.namerect;
    link.end = {target.left, MiddleY(target)};
    if (n == 1) {
        link.start = {box.right, MiddleY(box)};
        link.middlex = (box.right + target.left) / 2;
        return;
    }
    link.start = {box.right, box.top + (box.Height() - 2 * kLineInset) * i / (n - 1) + kLineInset};
    link.middlex =
        box.right + (target.left - box.right - kTurnRoom) * (n - i - 1) / (n - 1) + kTurnFirst;
}

// A slave's hardware blocks hang from the bottom of its box, with no middle segment.
void JoinToSlave(const Rect& slave, CFunction& block) {
    block.link.start = {(slave.left + slave.right) / 2, slave.bottom};
    block.link.middlex = 0;
    block.link.end = {block.rect.left, MiddleY(block.rect)};
    block.link.visible = 1;
}

}  // namespace

Rect CFunction::Layout(DrawingSurface& surface, int x, int y) {
    const Size name = surface.MeasureText(fname);
    Rect box{x, y, x + name.width, y + name.height};
    const Size label = surface.MeasureText(onnios == 1 ? kSlaveLabel : kHardwareLabel);
    box.bottom = std::max(box.bottom, box.top + label.height + kLabelPadBelow);
    box.right = std::max(box.right, box.left + label.width);
    box.bottom += kNameRoom;
    // The last co-simulation's profile, when there is one, is a line of its own under the name.
    if (!profile.empty()) {
        const Size measured = surface.MeasureText(profile);
        box.right = std::max(box.right, box.left + measured.width);
        box.bottom += measured.height;
    }
    box.right += kPadRight;

    // An empty slave still shows its processor, reaching up into the slave's box.
    if (subproject != nullptr) {
        const Rect processor = subproject->Layout(surface, box.left, box.bottom);
        box.right = std::max(box.right, processor.right);
        subproject->rect.right = box.right;
        box.bottom = std::max(box.bottom, processor.bottom);
    }
    rect = box;
    Rect covered = box;

    Point next{box.right + kParameterGap, box.top};
    int i = 0;
    for (CParameter* q = parameters; q != nullptr; q = q->next, ++i) {
        q->visible = 1;
        q->link.visible = 1;
        covered = Union(covered, q->Layout(surface, next.x, next.y));
        next.y = q->namerect.bottom + kBoxGap;
        JoinParameter(rect, *q, i, nbparameter);
    }

    if (IsSubsystem()) {
        for (CFunction* g = subproject->functions; g != nullptr; g = g->next) {
            if (g->hardware != 1) {
                continue;
            }
            const Rect block = g->Layout(surface, next.x, next.y);
            covered = Union(covered, block);
            next.y = block.bottom + kBoxGap;
            JoinToSlave(rect, *g);
        }
    }
    return covered;
}

}  // namespace kestrova

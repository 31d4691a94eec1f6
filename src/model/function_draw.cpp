#include "model/diagram_style.h"
#include "model/function.h"
#include "model/parameter.h"
#include "model/project.h"

namespace kestrova {

namespace {

using namespace diagram_style;

constexpr int kRuleBelowLabel = 2;
constexpr int kNameBelowLabel = 5;

// What the C file says of the function where it stands shows in its colour; the log says why.
Color OutsideFill(const CFunction& f) {
    if (!f.outside_obstacles.empty() || (f.onnios == 1 && !f.slave_obstacles.empty())) {
        return kBlockedFunction;
    }
    if (!f.file_variables.empty()) {
        return kWarnedFunction;
    }
    return f.onnios == 1 ? kSlaveNios : kHardwareBlock;
}

void DrawOutside(CFunction& f, DrawingSurface& surface) {
    const Rect& r = f.rect;
    ShadowedBox(surface, r, OutsideFill(f));
    WriteInset(surface, r.left, r.top, f.onnios == 1 ? kSlaveLabel : kHardwareLabel);
    // Both labels are one line; measuring one keeps the rule where the layout left room for it.
    const int labelHeight = surface.MeasureText(kHardwareLabel).height;
    const int ruleY = r.top + labelHeight + kRuleBelowLabel;
    surface.Lines({{r.left, ruleY}, {r.right, ruleY}}, 1, kInk);
    const int nameY = r.top + labelHeight + kNameBelowLabel;
    WriteInset(surface, r.left, nameY, f.fname);
    if (!f.profile.empty()) {
        WriteInset(surface, r.left, nameY + surface.MeasureText(f.fname).height, f.profile);
    }
}

}  // namespace

void CFunction::Draw(DrawingSurface& surface, int mode) {
    if (visible == 1 && hardware == 1) {
        DrawOutside(*this, surface);
    } else if (visible == 1 && hardware == 0) {
        ShadowedBox(surface, rect, kSoftwareFunction);
        WriteInset(surface, rect.left, rect.top, fname);
    }
    if ((mode & 1) == 0) {
        return;
    }
    if (subproject != nullptr) {
        subproject->Draw(surface, 1);
    }
    link.Draw(surface, 2);
    for (CParameter* q = parameters; q != nullptr; q = q->next) {
        q->Draw(surface, 1);
    }
}

}  // namespace kestrova

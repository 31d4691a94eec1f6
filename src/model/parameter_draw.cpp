#include "model/diagram_style.h"
#include "model/parameter.h"

namespace kestrova {

// Only a pointer's mode can be clicked, so only a pointer gets the green box behind its mode.
void CParameter::Draw(DrawingSurface& surface, int mode) {
    using namespace diagram_style;
    if (visible != 1) {
        return;
    }
    ShadowedBox(surface, namerect, kParameterName);
    WriteInset(surface, namerect.left, namerect.top, Label());
    if (asterix == 1) {
        ShadowedBox(surface, moderect, kParameterMode);
    }
    WriteInset(surface, moderect.left, moderect.top, ModeText(byvalue));
    if (mode == 1) {
        link.Draw(surface, 2);
    }
}

}  // namespace kestrova

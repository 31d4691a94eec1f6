/*
 * Handles the mouse on a parameter and makes its label; a Click that flips byvalue can change the
 * width of both texts, so Layout has to run again.
 */
#include "model/parameter.h"

namespace kestrova {

int CParameter::Click(int x1, int y1, int x2, int y2) {
    if (!moderect.Contains(x1, y1) || !moderect.Contains(x2, y2) || asterix != 1) {
        return 0;
    }
    byvalue = 1 - byvalue;
    return 1;
}

std::string CParameter::Label() const {
    if (asterix != 1 || byvalue != 0) {
        return pname;
    }
    return pname + "[" + (words > 0 ? std::to_string(words) : std::string("?")) + "]";
}

int CParameter::HitTest(int x, int y) { return visible == 1 && namerect.Contains(x, y) ? 1 : 0; }

}  // namespace kestrova

/*
 * Flips shared between 0 and 1 when press and release both fall inside rect; neither method looks
 * at visible.
 */
#include "model/memory.h"

namespace kestrova {

int CMemory::Click(int x1, int y1, int x2, int y2) {
    if (!rect.Contains(x1, y1) || !rect.Contains(x2, y2)) {
        return 0;
    }
    shared = 1 - shared;
    return 1;
}

int CMemory::HitTest(int x, int y) { return rect.Contains(x, y) ? 1 : 0; }

}  // namespace kestrova

/*
 * Declares the memory box, whose Layout must set rect before Click, HitTest and Draw can use it.
 */
#pragma once

#include "core/geometry.h"
#include "model/obj.h"

namespace kestrova {

// The shared-memory block of the diagram.
class CMemory : public CObj {
  public:
    ObjKind Kind() const override { return ObjKind::kMemory; }

    int Click(int x1, int y1, int x2, int y2) override;
    int HitTest(int x, int y) override;
    void Draw(DrawingSurface& surface, int mode) override;

    Rect Layout(DrawingSurface& surface, int x, int y);

    // 0 or 1; Click flips it as 1 - shared.
    int shared = 0;
    Rect rect;
};

}  // namespace kestrova

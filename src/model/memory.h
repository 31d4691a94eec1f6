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

    int shared = 0;
    Rect rect;
};

}  // namespace kestrova

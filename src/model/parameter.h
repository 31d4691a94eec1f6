#pragma once

#include <string>

#include "core/geometry.h"
#include "model/link.h"
#include "model/obj.h"

namespace kestrova {

class CParameter : public CObj {
  public:
    CParameter() = default;
    ObjKind Kind() const override { return ObjKind::kParameter; }

    int Click(int x1, int y1, int x2, int y2) override;
    int HitTest(int x, int y) override;
    void Draw(DrawingSurface& surface, int mode) override;

    // The name as the diagram shows it: by reference, with the elements its region holds («v[8]»,
    // «v[?]» when the program does not tell).
    std::string Label() const;

    // Places the name and mode text at (x, y); returns namerect, which covers both.
    Rect Layout(DrawingSurface& surface, int x, int y);

    std::string pname;
    int size = 0;
    int pplace = 0;
    int byvalue = 1;
    int asterix = 0;  // a pointer: only then may byvalue and the direction change
    // The elements of the array it points to, found in the program when it is read and never
    // saved; 0 when the program does not tell, and one element moves.
    int words = 0;
    CParameter* next = nullptr;
    Rect namerect;
    Rect moderect;
    CLink link{1};
};

}  // namespace kestrova

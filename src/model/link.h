#pragma once

#include <vector>

#include "core/geometry.h"
#include "model/obj.h"

namespace kestrova {

class CProject;

// A connector line of the diagram: from start horizontally to middlex, vertically to the height
// of end, horizontally to end; without a middle segment (middlex 0) vertically first.
class CLink : public CObj {
  public:
    explicit CLink(int width = 1) : width(width) {}
    ObjKind Kind() const override { return ObjKind::kLink; }

    int Click(int x1, int y1, int x2, int y2) override;
    int HitTest(int x, int y) override;
    void Draw(DrawingSurface& surface, int mode) override;
    // Moves the function whose link this is onto the project; only a function's link acts.
    virtual int DropOnProject(CProject* project, int x1, int y1, int x2, int y2);

    // The corners of the drawn line, start first.
    std::vector<Point> Corners() const;

    int editable = 0;
    int width = 1;
    Point start;
    int middlex = 0;
    Point end;
    int dir =
        0;  // bit 1: arrow head at start; bit 2: at end. For a parameter: 1 in, 2 out, 3 both.
};

// Is P within 5 units of the segment from A to B (and between its ends)?
bool IsNearSegment(Point a, Point b, Point p);

}  // namespace kestrova

/*
 * Mouse handling and geometry of a connector line: HitTest checks a point against each segment
 * between the points from Corners.
 */
#include "model/link.h"

#include "model/function.h"
#include "model/project.h"

namespace kestrova {

bool IsNearSegment(Point a, Point b, Point p) {
    const long long dx = b.x - a.x;
    const long long dy = b.y - a.y;
    const long long vx = p.x - a.x;
    const long long vy = p.y - a.y;
    const long long lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0) {
        // Happens when start and end are level and the middle segment shrinks to a point; dividing
        // by the length would fail.
        return false;
    }
    // Position of the point's projection along the segment, 0 at a and 1 at b.
    const double t = static_cast<double>(dx * vx + dy * vy) / static_cast<double>(lengthSquared);
    if (t < 0.0 || t > 1.0) {
        return false;
    }
    const long long ex =
        static_cast<long long>(static_cast<double>(vx) - t * static_cast<double>(dx));
    const long long ey =
        static_cast<long long>(static_cast<double>(vy) - t * static_cast<double>(dy));
    // From (0, 0) to (10, 0), the point (4, 5) gives 25 and hits; (4, 6) gives 36 and misses.
    return ex * ex + ey * ey <= 25;
}

std::vector<Point> CLink::Corners() const {
    if (middlex == 0) {
        return {start, {start.x, end.y}, end};
    }
    return {start, {middlex, start.y}, {middlex, end.y}, end};
}

int CLink::Click(int, int, int, int) {
    if (editable != 1) {
        return 0;
    }
    // Steps 1, 2, 3 and back to 1; 0 also goes to 1.
    dir = (dir % 3) + 1;
    return 1;
}

int CLink::HitTest(int x, int y) {
    if (visible != 1) {
        return 0;
    }
    const std::vector<Point> corners = Corners();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        if (IsNearSegment(corners[i], corners[i + 1], {x, y})) {
            return 1;
        }
    }
    return 0;
}

int CLink::DropOnProject(CProject* project, int, int, int, int) {
    // CFunction creates its link with width 3.
    if (width != 3) {
        return 0;
    }
    for (CProject* p = ProjectList.First(); p != nullptr; p = p->nextproject) {
        for (CFunction* f = p->functions; f != nullptr; f = f->next) {
            // A link does not know its owner, so the function is found by comparing addresses.
            if (&f->link == this) {
                f->Detach();
                project->AddFunction(f);
                // Leaves at once, because the move has changed the list being walked.
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace kestrova

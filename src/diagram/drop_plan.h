// What releasing a dragged function on a target means, worked out before anything changes: the
// release carries it out, and the view shows it while the mouse moves (the box it would land on,
// and whether anything would happen at all).
#pragma once

#include <optional>
#include <string>

#include "core/geometry.h"

namespace kestrova {

class CFunction;
class CObj;
class CProject;

struct DropPlan {
    enum class Kind {
        kNothing,        // a parameter, a link, the memory: the release does nothing
        kToHardware,     // empty space
        kOntoFunction,   // joins that function's processor, or goes onto that slave
        kOntoProcessor,  // software of the processor whose box it is
    };
    Kind kind = Kind::kNothing;
    CFunction* onto = nullptr;
    CProject* processor = nullptr;
    // What the C file says must be asked first, and whether for a slave processor.
    bool checked = false;
    bool onSlave = false;
};

// The target is what the release found (none: empty space) and is not the dragged function.
DropPlan PlanDrop(CFunction& dragged, CObj* target);

struct DropPreview {
    bool acts = false;           // the release would change where the function is
    std::string obstacle;        // why the release would be refused; acts is false then
    std::string description;     // «Move show to hardware»; empty when the drop means nothing
    std::optional<Rect> target;  // the box it lands on, in diagram points; none for empty space
    bool overItself = false;     // the mouse is still on the dragged function: a click so far
};

DropPreview PreviewDrop(CFunction& dragged, CObj* target);

// The function becomes software of the processor whose box it was dropped on; dropped on the box
// of the processor that already holds it, a hardware block becomes software again in place.
// False when it cannot: a slave that runs functions, or onto the slave's own processor.
bool DropOnProcessor(CFunction& function, CProject& target);

}  // namespace kestrova

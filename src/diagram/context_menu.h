// The context menu of the diagram's objects: every choice a gesture offers, said in words, so that
// a user finds what a click or a drop would do. Choosing one does exactly what that gesture does,
// with the same checks, the same undo step and the same redraw.
//
//   function   Software | Hardware block | Slave processor | Move to processor > main, slaves...
//   parameter  Pass by value | Pass by reference | Direction > in, out, in and out
//   memory     Use the shared memory
#pragma once

#include <string>
#include <vector>

namespace kestrova {

class CObj;
class CProject;
class DiagramGestures;

struct MenuChoice {
    enum class Kind {
        kSoftware,
        kHardwareBlock,
        kSlaveProcessor,
        kMoveToProcessor,
        kByValue,
        kByReference,
        kDirection,
        kSharedMemory,
    };
    Kind kind = Kind::kSoftware;
    std::string submenu;  // empty at the top, otherwise the title of the submenu it is in
    std::string text;
    bool enabled = true;
    bool checked = false;           // how things stand now
    std::string why;                // of a choice that is not enabled
    CProject* processor = nullptr;  // kMoveToProcessor
    int direction = 0;              // kDirection
};

// The object the menu is about: a parameter's line stands for its parameter. None for the other
// objects (a processor's box, a function's line).
CObj* MenuSubject(CObj* object);

// The choices for the object, in menu order; empty when it has no menu.
std::vector<MenuChoice> MenuChoicesFor(CObj* subject);

// Carries the choice out on the object through the gestures; true when the partition changed.
bool Choose(DiagramGestures& gestures, CObj* subject, const MenuChoice& choice);

}  // namespace kestrova

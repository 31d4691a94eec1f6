#include "diagram/gesture_controller.h"

#include <utility>

#include "diagram/placement_check.h"
#include "document/kestrova2_doc.h"
#include "model/model.h"

namespace kestrova {

namespace {

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

Rect Moved(const Rect& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

template <typename T>
T* As(CObj* object, ObjKind kind) {
    return object != nullptr && object->IsKindOf(kind) ? static_cast<T*>(object) : nullptr;
}

std::string ProcessorName(const CProject& processor) {
    return processor.parent == nullptr ? std::string("the main processor")
                                       : "the processor " + processor.projname;
}

// What a click changed, said after it: the state it left.
std::string ClickDescription(CObj& target) {
    if (auto* function = As<CFunction>(&target, ObjKind::kFunction)) {
        return "Make " + function->fname +
               (function->onnios == 1 ? " a slave processor" : " a hardware block");
    }
    if (auto* parameter = As<CParameter>(&target, ObjKind::kParameter)) {
        return "Pass " + parameter->pname + (parameter->byvalue == 1 ? " by value" : " by reference");
    }
    if (auto* link = As<CLink>(&target, ObjKind::kLink)) {
        static const char* const kDirections[] = {"in", "out", "in and out"};
        return link->dir >= 1 && link->dir <= 3
                   ? std::string("Make a direction ") + kDirections[link->dir - 1]
                   : std::string("Change a direction");
    }
    if (auto* memory = As<CMemory>(&target, ObjKind::kMemory)) {
        return memory->shared == 1 ? std::string("Use the shared memory")
                                   : std::string("Leave the shared memory out");
    }
    return "Change the diagram";
}

}  // namespace

DiagramGestures::DiagramGestures(CKestrova2Doc& document, DiagramGestureHooks hooks)
    : document_(document), hooks_(std::move(hooks)) {}

CObj* DiagramGestures::ObjectAt(Point diagram) const {
    if (!document_.project) {
        return nullptr;
    }
    for (CObj* object : ObjectList) {
        if (object->HitTest(diagram.x, diagram.y) == 1) {
            return object;
        }
    }
    return nullptr;
}

void DiagramGestures::Forget() {
    RemoveFeedback();
    pressed_ = nullptr;
    rightPressed_ = nullptr;
    buttonDown_ = false;
}

CFunction* DiagramGestures::PressedFunction() const {
    return As<CFunction>(pressed_, ObjKind::kFunction);
}

void DiagramGestures::LeftButtonDown(Point window, Point scroll) {
    pressPoint_ = Add(window, scroll);
    // A press whose release never reached us must not leave its rectangle behind.
    RemoveFeedback();
    pressed_ = ObjectAt(pressPoint_);
    buttonDown_ = true;
    if (PressedFunction() != nullptr) {
        ShowFeedback(window);
    }
}

void DiagramGestures::MouseMove(Point window, Point) {
    if (!buttonDown_ || PressedFunction() == nullptr) {
        return;
    }
    RemoveFeedback();
    ShowFeedback(window);
}

bool DiagramGestures::LeftButtonUp(Point window, Point scroll) {
    buttonDown_ = false;
    const Point p = Add(window, scroll);
    CObj* target = ObjectAt(p);
    RemoveFeedback();
    const bool changed = Release(target, p);
    pressed_ = nullptr;
    return changed;
}

bool DiagramGestures::Release(CObj* target, Point p) {
    CObj* pressed = pressed_;
    CFunction* function = PressedFunction();
    if (function != nullptr && target == nullptr) {
        if (function->hardware == 0 && RefusePlacement(*function, function->onnios == 1)) {
            return false;
        }
        return Placed(function, Apply([&] { return function->MakeHardware() == 1; },
                                      [&] { return "Move " + function->fname + " to hardware"; }));
    }
    if (pressed == nullptr || target == nullptr) {
        return false;
    }
    if (target == pressed) {
        // A click turns a hardware block into a slave processor and back.
        if (function != nullptr && function->hardware == 1 && function->onnios == 0 &&
            RefusePlacement(*function, true)) {
            return false;
        }
        return Apply([&] { return target->Click(pressPoint_.x, pressPoint_.y, p.x, p.y) == 1; },
                     [&] { return ClickDescription(*target); });
    }
    if (function == nullptr) {
        return false;
    }
    if (auto* onto = As<CFunction>(target, ObjKind::kFunction)) {
        if (onto->hardware == 1 && onto->onnios == 1 &&
            RefusePlacement(*function, function->onnios == 1)) {
            return false;
        }
        return Placed(function, Apply(
                                    [&] {
                                        onto->DropOnto(function);
                                        return true;
                                    },
                                    [&] { return "Move " + function->fname + " onto " + onto->fname; }));
    }
    if (auto* processor = As<CProject>(target, ObjKind::kProject)) {
        return Apply([&] { return DropOnProcessor(*function, *processor); },
                     [&] { return "Move " + function->fname + " to " + ProcessorName(*processor); });
    }
    return false;
}

bool DiagramGestures::Placed(const CFunction* function, bool changed) {
    if (changed) {
        WarnOfFileVariables(*function);
    }
    return changed;
}

// The function becomes software of the processor whose box it was dropped on; dropped on the box
// of the processor that already holds it, a hardware block becomes software again in place.
bool DiagramGestures::DropOnProcessor(CFunction& function, CProject& target) {
    if (function.IsSubsystem() || function.subproject == &target) {
        return false;
    }
    delete function.subproject;
    function.subproject = nullptr;
    if (function.project != &target) {
        target.AddFunction(&function);
    }
    function.hardware = 0;
    function.onnios = 0;
    function.link.visible = 0;
    for (CParameter* parameter = function.parameters; parameter != nullptr;
         parameter = parameter->next) {
        parameter->visible = 0;
        parameter->link.visible = 0;
    }
    return true;
}

void DiagramGestures::RightButtonDown(Point window, Point scroll) {
    rightPressPoint_ = Add(window, scroll);
    rightPressed_ = ObjectAt(rightPressPoint_);
    buttonDown_ = true;
}

bool DiagramGestures::RightButtonUp(Point window, Point scroll) {
    buttonDown_ = false;
    const Point p = Add(window, scroll);
    CObj* target = ObjectAt(p);
    auto* link = As<CLink>(target, ObjKind::kLink);
    if (!document_.project || link == nullptr || target != rightPressed_) {
        return false;
    }
    return Apply(
        [&] {
            return link->DropOnProject(document_.project.get(), rightPressPoint_.x,
                                       rightPressPoint_.y, p.x, p.y) == 1;
        },
        [] { return std::string("Move a link"); });
}

// Several gestures redraw without changing anything (a drop onto a plain hardware block, a
// hardware block dropped where it already is), and a drop can change the list order alone, which
// is saved. So the document is modified exactly when what a save would write differs.
bool DiagramGestures::Apply(const std::function<bool()>& operation,
                            const std::function<std::string()>& describe) {
    const std::string before = document_.PartitionState();
    const bool redraw = operation();
    std::string after = document_.PartitionState();
    const bool changed = after != before;
    if (changed && hooks_.changed) {
        hooks_.changed();
    }
    if (changed && hooks_.recorded) {
        hooks_.recorded({describe(), before, std::move(after)});
    }
    if (redraw) {
        Refresh();
    }
    return changed;
}

void DiagramGestures::Refresh() {
    WindowRedrawn();
    if (hooks_.refresh) {
        hooks_.refresh();
    }
}

// The function's box follows the mouse: moved by the displacement from the press, in window points.
void DiagramGestures::ShowFeedback(Point window) {
    DrawingSurface* surface = hooks_.surface ? hooks_.surface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    const Rect place =
        Moved(PressedFunction()->rect, window.x - pressPoint_.x, window.y - pressPoint_.y);
    surface->InvertRect(place);
    feedback_ = place;
}

void DiagramGestures::RemoveFeedback() {
    if (!feedback_) {
        return;
    }
    if (DrawingSurface* surface = hooks_.surface ? hooks_.surface() : nullptr) {
        surface->InvertRect(*feedback_);
    }
    feedback_.reset();
}

}  // namespace kestrova

#include "diagram/gesture_controller.h"

#include <utility>

#include "diagram/change_names.h"
#include "diagram/drop_plan.h"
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
    if (pressed_ != nullptr && target == pressed_) {
        return ClickOn(*target, p);
    }
    CFunction* function = PressedFunction();
    return function != nullptr && Drop(*function, PlanDrop(*function, target));
}

// A click turns a hardware block into a slave processor and back, switches a parameter's mode
// or direction, or the shared memory.
bool DiagramGestures::ClickOn(CObj& target, Point p) {
    auto* function = As<CFunction>(&target, ObjKind::kFunction);
    if (function != nullptr && function->hardware == 1 && function->onnios == 0 &&
        RefusePlacement(*function, true)) {
        return false;
    }
    return ApplyChange([&] { return target.Click(pressPoint_.x, pressPoint_.y, p.x, p.y) == 1; },
                       [&] { return ClickDescription(target); });
}

bool DiagramGestures::Drop(CFunction& function, const DropPlan& plan) {
    if (plan.checked && RefusePlacement(function, plan.onSlave)) {
        return false;
    }
    switch (plan.kind) {
        case DropPlan::Kind::kToHardware:
            return WarnedIfPlaced(function,
                          ApplyChange([&] { return function.MakeHardware() == 1; },
                                      [&] { return MoveToHardwareDescription(function); }));
        case DropPlan::Kind::kOntoFunction:
            return WarnedIfPlaced(function,
                          ApplyChange(
                              [&] {
                                  plan.onto->DropOnto(&function);
                                  return true;
                              },
                              [&] { return MoveOntoDescription(function, *plan.onto); }));
        case DropPlan::Kind::kOntoProcessor:
            return ApplyChange(
                [&] { return DropOnProcessor(function, *plan.processor); },
                [&] { return MoveToProcessorDescription(function, *plan.processor); });
        case DropPlan::Kind::kNothing:
            break;
    }
    return false;
}

const CFunction* DiagramGestures::Dragged() const {
    return buttonDown_ ? PressedFunction() : nullptr;
}

DropPreview DiagramGestures::PreviewAt(Point window, Point scroll) const {
    CFunction* function = buttonDown_ ? PressedFunction() : nullptr;
    if (function == nullptr) {
        return {};
    }
    CObj* target = ObjectAt(Add(window, scroll));
    if (target == function) {
        DropPreview itself;
        itself.overItself = true;
        return itself;
    }
    return PreviewDrop(*function, target);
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
    return ApplyChange(
        [&] {
            return link->DropOnProject(document_.project.get(), rightPressPoint_.x,
                                       rightPressPoint_.y, p.x, p.y) == 1;
        },
        [&] { return MoveToMainColumnDescription(*link); });
}

// Several gestures redraw without changing anything (a drop onto a plain hardware block, a
// hardware block dropped where it already is), and a drop can change the list order alone, which
// is saved. So the document is modified exactly when what a save would write differs.
bool DiagramGestures::ApplyChange(const std::function<bool()>& operation,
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

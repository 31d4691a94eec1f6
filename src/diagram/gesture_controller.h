// The mouse gestures of the diagram, apart from any window system: the view forwards each press,
// move and release with the window point and its scroll position, and gets back calls to redraw
// and to mark the document modified.
//
// Points: window points are relative to the view's window; a diagram point is the window point
// plus the scroll position. The drag feedback is drawn in window points.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/drawing_surface.h"
#include "core/geometry.h"
#include "diagram/drop_plan.h"

namespace kestrova {

class CFunction;
class CKestrova2Doc;
class CObj;
class CProject;

// One change a gesture made, for an undo step: what it was, and the partition before and after.
struct PartitionChange {
    std::string description;  // «Move scale to hardware»
    std::string before;
    std::string after;
};

struct DiagramGestureHooks {
    // Lay the diagram out and draw it again; the view also scrolls back to its origin.
    std::function<void()> refresh;
    // What a save would write has changed: the document is modified.
    std::function<void()> changed;
    // Each change, after changed.
    std::function<void(const PartitionChange&)> recorded;
    // The view's window for the inverted drag rectangle, or none while it cannot be drawn on.
    std::function<DrawingSurface*()> surface;
};

class DiagramGestures {
  public:
    DiagramGestures(CKestrova2Doc& document, DiagramGestureHooks hooks);

    void LeftButtonDown(Point window, Point scroll);
    void MouseMove(Point window, Point scroll);
    // True when the model changed (the changed hook has been called too).
    bool LeftButtonUp(Point window, Point scroll);
    void RightButtonDown(Point window, Point scroll);
    bool RightButtonUp(Point window, Point scroll);

    // The newest object under a diagram point; none without a root project.
    CObj* ObjectAt(Point diagram) const;

    // The function being dragged, while the left button holds it.
    const CFunction* Dragged() const;
    // Where the drag rectangle stands now, in window points.
    const std::optional<Rect>& FeedbackPlace() const { return feedback_; }
    // What releasing the dragged function here would do; nothing when none is dragged.
    DropPreview PreviewAt(Point window, Point scroll) const;

    // A change made otherwise than by a gesture (a context menu): done, named, recorded and
    // drawn as a gesture's change is. The operation returns whether the diagram must be drawn
    // again; the result is whether what a save writes changed.
    bool ApplyChange(const std::function<bool()>& operation,
                     const std::function<std::string()>& describe);

    // The view drew the whole window again by itself (scrolled, exposed): the drag rectangle is
    // gone from it and comes back at the next move.
    void WindowRedrawn() { feedback_.reset(); }

    // The document's objects are about to go (close, open, reload): no gesture may keep them.
    void Forget();

  private:
    CFunction* PressedFunction() const;
    bool Release(CObj* target, Point diagram);
    bool ClickOn(CObj& target, Point diagram);
    bool Drop(CFunction& function, const DropPlan& plan);
    void Refresh();
    void ShowFeedback(Point window);
    void RemoveFeedback();

    CKestrova2Doc& document_;
    DiagramGestureHooks hooks_;

    CObj* pressed_ = nullptr;
    Point pressPoint_;
    CObj* rightPressed_ = nullptr;
    Point rightPressPoint_;
    bool buttonDown_ = false;
    // Where the inverted rectangle stands now, so that it is taken off exactly there.
    std::optional<Rect> feedback_;
};

}  // namespace kestrova

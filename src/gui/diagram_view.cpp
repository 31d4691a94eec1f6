/*
 * Keeps a viewport-sized image as the drawing target of the diagram library and copies it to the
 * screen when Qt asks for a paint. The library draws through the surface, which also records
 * inverted rectangles; a redraw rebuilds the image from the document, the scroll position and that
 * record. Mouse events go to the gestures, whose hooks come back here to refresh, to mark the
 * document modified or to fetch the surface. Layout must come before painting, since painting uses
 * the places the last layout set.
 */
#include "gui/diagram_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "diagram/diagram.h"
#include "diagram/gesture_controller.h"
#include "document/kestrova2_doc.h"
#include "gui/painter_surface.h"

namespace kestrova {

// The window as the library sees it: each call paints on the image at once through a painter of
// its own, as drawing on a window outside a paint would, and the viewport shows the result.
class DiagramView::WindowSurface : public DrawingSurface {
  public:
    explicit WindowSurface(DiagramView& view) : view_(view) {}

    // Measures with the view's font, the same one Paint sets, so measured and drawn text agree.
    // Nothing is drawn, hence no viewport update.
    Size MeasureText(const std::string& text) override {
        QPainter painter(&view_.window_);
        painter.setFont(view_.font());
        return PainterSurface(painter).MeasureText(text);
    }
    void WriteText(Point at, const std::string& text) override {
        Paint([&](PainterSurface& s) { s.WriteText(at, text); });
    }
    void FillRect(const Rect& rect, Color color) override {
        Paint([&](PainterSurface& s) { s.FillRect(rect, color); });
    }
    void Lines(const std::vector<Point>& points, int penWidth, Color color) override {
        Paint([&](PainterSurface& s) { s.Lines(points, penWidth, color); });
    }
    void FilledPolygon(const std::vector<Point>& points, Color fill) override {
        Paint([&](PainterSurface& s) { s.FilledPolygon(points, fill); });
    }
    void InvertRect(const Rect& rect) override {
        Paint([&](PainterSurface& s) { s.InvertRect(rect); });
        // Inverting the same rectangle twice restores the pixels, so the record toggles too: the
        // first call adds the rectangle, a second with equal coordinates removes it, and Redraw
        // then has nothing to put back.
        auto& inverted = view_.inverted_;
        const auto found = std::find(inverted.begin(), inverted.end(), rect);
        if (found != inverted.end()) {
            inverted.erase(found);
        } else {
            inverted.push_back(rect);
        }
    }

  private:
    template <typename Action>
    void Paint(Action action) {
        {
            // The inner scope ends this painter before the viewport is told to update, so no
            // painter is left open on the image.
            QPainter painter(&view_.window_);
            painter.setFont(view_.font());
            PainterSurface surface(painter);
            action(surface);
        }
        view_.viewport()->update();
    }

    DiagramView& view_;
};

// The scroll bars clamp what ScrollTo asks for, so the area has to be set before the position.
class DiagramView::Scroller : public DiagramScroller {
  public:
    explicit Scroller(DiagramView& view) : view_(view) {}
    void SetScrollArea(Size total) override { view_.SetScrollArea(total); }
    void ScrollTo(Point position) override {
        view_.horizontalScrollBar()->setValue(position.x);
        view_.verticalScrollBar()->setValue(position.y);
    }

  private:
    DiagramView& view_;
};

DiagramView::DiagramView(CKestrova2Doc& document, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(document),
      surface_(std::make_unique<WindowSurface>(*this)),
      scroller_(std::make_unique<Scroller>(*this)) {
    setObjectName(QStringLiteral("diagramView"));
    // paintEvent covers the exposed area from the image, so Qt need not erase the background
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    DiagramGestureHooks hooks;
    hooks.refresh = [this] { Refresh(); };
    hooks.changed = [this] {
        // Marked before the signal goes out, because a listener such as the window title reads the
        // flag.
        document_.SetModified(true);
        emit modelChanged();
    };
    hooks.recorded = [this](const PartitionChange& change) { emit partitionChanged(change); };
    hooks.surface = [this]() -> DrawingSurface* {
        return window_.isNull() ? nullptr : surface_.get();
    };
    gestures_ = std::make_unique<DiagramGestures>(document_, std::move(hooks));
    SetScrollArea(kInitialScrollArea);
}

// Defined here, where WindowSurface and Scroller are complete types, as their unique_ptr members
// need.
DiagramView::~DiagramView() = default;

void DiagramView::InitialUpdate() {
    SetScrollArea(kInitialScrollArea);
    inverted_.clear();
    if (window_.isNull()) {
        Refresh();
        return;
    }
    RefreshDiagram(document_, *surface_, *scroller_);
    viewport()->update();
}

// After a change the view stays where it was, so that the change is in sight; the scroll bars
// keep the position within the new area.
void DiagramView::Refresh() {
    inverted_.clear();
    if (window_.isNull()) {
        // Nothing to draw on yet: the layout still needs a font to measure with.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        painter.setFont(font());
        PainterSurface measure(painter);
        // Without a result from the layout the previous scroll area stays.
        if (const std::optional<Size> area = LayoutDiagram(document_, measure)) {
            SetScrollArea(*area);
        }
        scroller_->ScrollTo({0, 0});
        return;
    }
    // Read before the area changes, since a smaller range would already have moved the bars.
    const Point kept = ScrollPosition();
    if (const std::optional<Size> area = LayoutDiagram(document_, *surface_)) {
        SetScrollArea(*area);
    }
    // With signals blocked, moving the bars does not reach scrollContentsBy, so the image is drawn
    // once, by the Redraw below.
    const QSignalBlocker horizontal(horizontalScrollBar());
    const QSignalBlocker vertical(verticalScrollBar());
    scroller_->ScrollTo(kept);
    Redraw();
}

void DiagramView::ForgetGesture() { gestures_->Forget(); }

void DiagramView::PaintOn(QPainter& painter) const {
    PainterSurface surface(painter);
    PaintDiagram(document_, surface);
}

Point DiagramView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void DiagramView::SetScrollArea(Size total) {
    scrollArea_ = total;
    UpdateScrollBars();
}

void DiagramView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    // An area 1000 wide in a page of 400 gives the range 0 to 600 and a step of 40. An area
    // smaller than the page gives 0 to 0, and the step stays at least 1.
    horizontal->setRange(0, std::max(0, scrollArea_.width - page.width()));
    horizontal->setPageStep(page.width());
    horizontal->setSingleStep(std::max(1, page.width() / 10));
    vertical->setRange(0, std::max(0, scrollArea_.height - page.height()));
    vertical->setPageStep(page.height());
    vertical->setSingleStep(std::max(1, page.height() / 10));
}

// The whole window again at the current scroll position, with the drag feedback on top.
void DiagramView::Redraw() {
    if (window_.isNull()) {
        return;
    }
    window_.fill(Qt::white);
    {
        QPainter painter(&window_);
        painter.setFont(font());
        const Point scroll = ScrollPosition();
        painter.translate(-scroll.x, -scroll.y);
        PaintOn(painter);
        // The diagram is drawn shifted by the scroll position, but the inverted rectangles are in
        // window points, so the shift is undone first.
        painter.resetTransform();
        PainterSurface surface(painter);
        for (const Rect& rect : inverted_) {
            surface.InvertRect(rect);
        }
    }
    viewport()->update();
}

void DiagramView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.drawImage(event->rect(), window_, event->rect());
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    // The new image replaces the old before the scroll bars are updated: clamping them can call
    // scrollContentsBy, which draws on it. Its pixels start undefined until Redraw fills them.
    window_ = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    UpdateScrollBars();
    Redraw();
}

// The distances are not needed, as Redraw reads the position from the bars.
void DiagramView::scrollContentsBy(int, int) { Redraw(); }

namespace {

Point WindowPoint(const QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    return {point.x(), point.y()};
}

}  // namespace

// Other buttons start no gesture, yet the event is accepted and so does not travel on to the
// parent.
void DiagramView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        gestures_->LeftButtonDown(WindowPoint(event), ScrollPosition());
    } else if (event->button() == Qt::RightButton) {
        gestures_->RightButtonDown(WindowPoint(event), ScrollPosition());
    }
    event->accept();
}

void DiagramView::mouseMoveEvent(QMouseEvent* event) {
    gestures_->MouseMove(WindowPoint(event), ScrollPosition());
    event->accept();
}

void DiagramView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        gestures_->LeftButtonUp(WindowPoint(event), ScrollPosition());
    } else if (event->button() == Qt::RightButton) {
        gestures_->RightButtonUp(WindowPoint(event), ScrollPosition());
    }
    event->accept();
}

}  // namespace kestrova

#include "gui/diagram_view.h"

#include <QActionGroup>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "diagram/context_menu.h"
#include "diagram/diagram.h"
#include "diagram/gesture_controller.h"
#include "diagram/tooltip.h"
#include "document/kestrova2_doc.h"
#include "gui/painter_surface.h"
#include "gui/window_image.h"
#include "model/model.h"

namespace kestrova {

namespace {

// One notch of a wheel (120 eighths of a degree) zooms by the fourth root of two.
constexpr double kWheelNotch = 120.0;
constexpr double kNotchesPerDoubling = 4.0;
// The steps of Zoom In and Zoom Out.
constexpr double kZoomSteps[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.9, 1.0, 1.1,
                                 1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0};

QRect ToQRect(const Rect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

Rect FromQRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

// The window as the library sees it: each call paints on the image at once through a painter of
// its own, as drawing on a window outside a paint would, and the viewport shows the result.
class DiagramView::WindowSurface : public DrawingSurface {
  public:
    explicit WindowSurface(DiagramView& view) : view_(view) {}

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
    // A rectangle is taken off exactly where it was put, whatever the view did in between.
    void InvertRect(const Rect& rect) override {
        auto& inverted = view_.inverted_;
        const auto found = std::find_if(inverted.begin(), inverted.end(),
                                        [&](const Inverted& i) { return i.named == rect; });
        QRect pixels;
        if (found != inverted.end()) {
            pixels = found->pixels;
            inverted.erase(found);
        } else {
            pixels = view_.WindowTransform().mapRect(ToQRect(rect));
            inverted.push_back({rect, pixels});
        }
        {
            QPainter painter(&view_.window_);
            PainterSurface(painter).InvertRect(FromQRect(pixels));
        }
        view_.viewport()->update();
    }

  private:
    template <typename Action>
    void Paint(Action action) {
        {
            QPainter painter(&view_.window_);
            painter.setFont(view_.font());
            painter.setTransform(view_.WindowTransform());
            PainterSurface surface(painter);
            action(surface);
        }
        view_.viewport()->update();
    }

    DiagramView& view_;
};

DiagramView::DiagramView(CKestrova2Doc& document, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(document),
      surface_(std::make_unique<WindowSurface>(*this)),
      menuRunner_([](QMenu& menu, QPoint global) { return menu.exec(global); }) {
    setObjectName(QStringLiteral("diagramView"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    DiagramGestureHooks hooks;
    hooks.refresh = [this] { Refresh(); };
    hooks.changed = [this] {
        document_.SetModified(true);
        emit modelChanged();
    };
    hooks.recorded = [this](const PartitionChange& change) { emit partitionChanged(change); };
    hooks.surface = [this]() -> DrawingSurface* {
        FlushRedraw();  // what a gesture draws goes over the window as it stands
        return window_.isNull() ? nullptr : surface_.get();
    };
    gestures_ = std::make_unique<DiagramGestures>(document_, std::move(hooks));
    SetScrollArea(kInitialScrollArea);
}

// Defined here, where WindowSurface and Scroller are complete types, as their unique_ptr members
// need.
DiagramView::~DiagramView() = default;

// The layout, clear and draw of a refresh, from the origin.
void DiagramView::InitialUpdate() {
    SetScrollArea(kInitialScrollArea);
    inverted_.clear();
    EndDragFeedback();
    ScrollToPixels({0, 0});
    Refresh();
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
        if (const std::optional<Size> area = LayoutDiagram(document_, measure)) {
            SetScrollArea(*area);
        }
        ScrollToPixels({0, 0});
        return;
    }
    const Point kept = ScrollPosition();
    if (const std::optional<Size> area = LayoutDiagram(document_, *surface_)) {
        SetScrollArea(*area);
    }
    ScrollToPixels(QPointF(kept.x, kept.y));
    Redraw();
}

void DiagramView::ForgetGesture() {
    gestures_->Forget();
    EndDragFeedback();
}

void DiagramView::PaintOn(QPainter& painter) const {
    PainterSurface surface(painter);
    PaintDiagram(document_, surface);
}

Point DiagramView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

Point DiagramView::GestureScroll() const {
    const Point scroll = ScrollPosition();
    return {static_cast<int>(std::lround(scroll.x / zoom_)),
            static_cast<int>(std::lround(scroll.y / zoom_))};
}

Point DiagramView::DiagramPoint(QPoint viewport) const {
    const Point scroll = ScrollPosition();
    return {static_cast<int>(std::floor((viewport.x() + scroll.x) / zoom_)),
            static_cast<int>(std::floor((viewport.y() + scroll.y) / zoom_))};
}

DiagramView::GesturePoint DiagramView::ForGestures(QPoint viewport) const {
    const Point diagram = DiagramPoint(viewport);
    const Point scroll = GestureScroll();
    return {{diagram.x - scroll.x, diagram.y - scroll.y}, scroll};
}

// A gesture window point w stands for the diagram point w + GestureScroll(), which the viewport
// shows at that point times the zoom, less the scroll position in pixels.
QTransform DiagramView::WindowTransform() const {
    const Point scroll = ScrollPosition();
    const Point shown = GestureScroll();
    QTransform transform;
    transform.translate(-scroll.x, -scroll.y);
    transform.scale(zoom_, zoom_);
    transform.translate(shown.x, shown.y);
    return transform;
}

QRect DiagramView::ToViewport(const Rect& diagram) const {
    const Point scroll = ScrollPosition();
    QTransform transform;
    transform.translate(-scroll.x, -scroll.y);
    transform.scale(zoom_, zoom_);
    return transform.mapRect(ToQRect(diagram));
}

void DiagramView::SetScrollArea(Size total) {
    scrollArea_ = total;
    UpdateScrollBars();
}

void DiagramView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    const int width = static_cast<int>(std::ceil(scrollArea_.width * zoom_));
    const int height = static_cast<int>(std::ceil(scrollArea_.height * zoom_));
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    horizontal->setRange(0, std::max(0, width - page.width()));
    horizontal->setPageStep(page.width());
    horizontal->setSingleStep(std::max(1, page.width() / 10));
    vertical->setRange(0, std::max(0, height - page.height()));
    vertical->setPageStep(page.height());
    vertical->setSingleStep(std::max(1, page.height() / 10));
}

// Without a redraw for each bar: the caller draws once, when both stand.
void DiagramView::ScrollToPixels(QPointF position) {
    const QSignalBlocker horizontal(horizontalScrollBar());
    const QSignalBlocker vertical(verticalScrollBar());
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(position.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(position.y())));
}

void DiagramView::SetZoom(double zoom, QPoint anchor) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (std::abs(zoom - zoom_) < 1e-9) {
        return;
    }
    const Point scroll = ScrollPosition();
    const QPointF diagram = (QPointF(anchor) + QPointF(scroll.x, scroll.y)) / zoom_;
    zoom_ = zoom;
    UpdateScrollBars();
    ScrollToPixels(diagram * zoom_ - QPointF(anchor));
    RedrawLater();
    emit zoomChanged(zoom_);
}

namespace {

QPoint Middle(const QWidget* widget) { return widget->rect().center(); }

}  // namespace

void DiagramView::ZoomIn() {
    const double* next =
        std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_ * 1.001);
    SetZoom(next != std::end(kZoomSteps) ? *next : kMaxZoom, Middle(viewport()));
}

void DiagramView::ZoomOut() {
    const double* below =
        std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_ * 0.999);
    SetZoom(below != std::begin(kZoomSteps) ? *(below - 1) : kMinZoom, Middle(viewport()));
}

void DiagramView::ResetZoom() { SetZoom(1.0, Middle(viewport())); }

void DiagramView::FitToWindow() {
    // The size the viewport has without scroll bars, which a diagram that fits does not need.
    const QSize room = maximumViewportSize();
    if (scrollArea_.width <= 0 || scrollArea_.height <= 0 || room.isEmpty()) {
        return;
    }
    const double fit = std::min(double(room.width()) / scrollArea_.width,
                                double(room.height()) / scrollArea_.height);
    SetZoom(fit, {0, 0});
    ScrollToPixels({0, 0});
    RedrawLater();
}

void DiagramView::Redraw() {
    DrawWindow();
    viewport()->update();
}

// The whole window again at the current scroll position, with the inverted rectangles on top.
void DiagramView::DrawWindow() {
    redrawDue_ = false;
    if (window_.isNull()) {
        return;
    }
    window_.fill(Qt::white);
    {
        QPainter painter(&window_);
        painter.setFont(font());
        const Point scroll = ScrollPosition();
        painter.translate(-scroll.x, -scroll.y);
        painter.scale(zoom_, zoom_);
        PaintOn(painter);
        painter.resetTransform();
        PainterSurface surface(painter);
        for (const Inverted& rect : inverted_) {
            surface.InvertRect(FromQRect(rect.pixels));
        }
    }
}

void DiagramView::RedrawLater() {
    redrawDue_ = true;
    viewport()->update();
}

void DiagramView::FlushRedraw() {
    if (redrawDue_) {
        DrawWindow();  // the update was asked for with the redraw
    }
}

void DiagramView::paintEvent(QPaintEvent* event) {
    FlushRedraw();
    QPainter painter(viewport());
    painter.drawImage(event->rect(), window_, event->rect());
    PaintDragFeedback(painter);
}

// Over the image, never in it: the box the drop would land on, outlined green when the drop
// acts and red when it does not, and the dragged function's name on its rectangle.
void DiagramView::PaintDragFeedback(QPainter& painter) const {
    const CFunction* dragged = gestures_->Dragged();
    if (!preview_ || dragged == nullptr) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (preview_->target) {
        const QColor colour = preview_->acts ? QColor(0, 150, 0) : QColor(200, 0, 0);
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ToViewport(*preview_->target).adjusted(-2, -2, 2, 2));
    }
    const std::optional<Rect>& place = gestures_->FeedbackPlace();
    if (!place || *place == Rect{}) {
        return;
    }
    const QRect box = WindowTransform().mapRect(ToQRect(*place));
    if (box == ToViewport(dragged->rect)) {
        return;  // not moved yet: the box itself shows what is dragged
    }
    // A ghost of the box over the inverted rectangle, which alone would look like a stain.
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(225);
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DashLine));
    painter.setBrush(fill);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(dragged->fname));
}

void DiagramView::UpdateDragFeedback(QPoint viewport) {
    if (gestures_->Dragged() == nullptr) {
        EndDragFeedback();
        return;
    }
    const GesturePoint at = ForGestures(viewport);
    preview_ = gestures_->PreviewAt(at.window, at.scroll);
    if (preview_->overItself) {
        this->viewport()->setCursor(Qt::ClosedHandCursor);
    } else {
        this->viewport()->setCursor(preview_->acts ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    }
    const QString name = QString::fromStdString(gestures_->Dragged()->fname);
    QString hint = QString::fromStdString(preview_->obstacle);
    if (hint.isEmpty() && !preview_->overItself) {
        const QString description = QString::fromStdString(preview_->description);
        if (description.isEmpty()) {
            hint = tr("Nothing happens when %1 is dropped here").arg(name);
        } else {
            hint = preview_->acts ? description : tr("%1: nothing would change").arg(description);
        }
    }
    if (hint != shownHint_) {  // the status bar is not repainted for every move
        shownHint_ = hint;
        emit dropHint(hint);
    }
    this->viewport()->update();
}

void DiagramView::EndDragFeedback() {
    if (!preview_) {
        return;
    }
    preview_.reset();
    viewport()->unsetCursor();
    shownHint_.clear();
    emit dropHint(QString());
    viewport()->update();
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    window_ = NewWindowImage(size);
    UpdateScrollBars();
    RedrawLater();
}

void DiagramView::scrollContentsBy(int, int) { RedrawLater(); }

void DiagramView::mousePressEvent(QMouseEvent* event) {
    const GesturePoint at = ForGestures(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        dragCancelled_ = false;
        setFocus(Qt::MouseFocusReason);  // for the Escape that gives the drag up
        gestures_->LeftButtonDown(at.window, at.scroll);
        UpdateDragFeedback(event->position().toPoint());
    } else if (event->button() == Qt::RightButton && !event->buttons().testFlag(Qt::LeftButton)) {
        // A right button pressed in the middle of a drag is not a gesture of its own.
        gestures_->RightButtonDown(at.window, at.scroll);
        rightPressSubject_ =
            MenuSubject(gestures_->ObjectAt(DiagramPoint(event->position().toPoint())));
    }
    event->accept();
}

void DiagramView::mouseMoveEvent(QMouseEvent* event) {
    const GesturePoint at = ForGestures(event->position().toPoint());
    gestures_->MouseMove(at.window, at.scroll);
    UpdateDragFeedback(event->position().toPoint());
    event->accept();
}

// A right click that no gesture takes (only a block's line moves) opens the menu of what it hit.
void DiagramView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const GesturePoint at = ForGestures(point);
    if (event->button() == Qt::LeftButton) {
        EndDragFeedback();
        // Released over another pane, or after Escape: the drag is given up, not a drop.
        if (viewport()->rect().contains(point) && !dragCancelled_) {
            gestures_->LeftButtonUp(at.window, at.scroll);
        } else {
            gestures_->Forget();
        }
        dragCancelled_ = false;
    } else if (event->button() == Qt::RightButton && !event->buttons().testFlag(Qt::LeftButton)) {
        // The menu is of what both the press and the release found.
        const CObj* pressed = std::exchange(rightPressSubject_, nullptr);
        if (!gestures_->RightButtonUp(at.window, at.scroll) && pressed != nullptr &&
            MenuSubject(gestures_->ObjectAt(DiagramPoint(point))) == pressed) {
            ShowContextMenu(point);
        }
    }
    event->accept();
}

void DiagramView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && gestures_->Dragged() != nullptr) {
        gestures_->Forget();
        EndDragFeedback();
        dragCancelled_ = true;
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void DiagramView::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A touchpad's small steps zoom by as little.
    const double notches = event->angleDelta().y() / kWheelNotch;
    SetZoom(zoom_ * std::pow(2.0, notches / kNotchesPerDoubling), event->position().toPoint());
    event->accept();
}

bool DiagramView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QString DiagramView::ToolTipAt(QPoint viewport) const {
    return QString::fromStdString(ToolTipFor(gestures_->ObjectAt(DiagramPoint(viewport))));
}

void DiagramView::ShowContextMenu(QPoint viewport) {
    CObj* subject = MenuSubject(gestures_->ObjectAt(DiagramPoint(viewport)));
    const std::vector<MenuChoice> choices = MenuChoicesFor(subject);
    if (choices.empty()) {
        return;
    }
    QMenu menu(this);
    menu.setToolTipsVisible(true);
    std::map<std::string, QMenu*> submenus;
    std::map<QMenu*, QActionGroup*> groups;
    for (size_t i = 0; i < choices.size(); ++i) {
        const MenuChoice& choice = choices[i];
        QMenu* into = &menu;
        if (!choice.submenu.empty()) {
            QMenu*& submenu = submenus[choice.submenu];
            if (submenu == nullptr) {
                menu.addSeparator();
                submenu = menu.addMenu(QString::fromStdString(choice.submenu));
                submenu->setToolTipsVisible(true);
            }
            into = submenu;
        }
        QAction* action = into->addAction(QString::fromStdString(choice.text));
        action->setData(static_cast<int>(i));
        action->setCheckable(true);
        action->setChecked(choice.checked);
        action->setEnabled(choice.enabled);
        if (!choice.why.empty()) {
            action->setToolTip(QString::fromStdString(choice.why));
            action->setStatusTip(action->toolTip());
        }
        // The shared memory is on or off; the other choices are one of a kind.
        if (choice.kind != MenuChoice::Kind::kSharedMemory) {
            QActionGroup*& group = groups[into];
            if (group == nullptr) {
                group = new QActionGroup(into);
            }
            group->addAction(action);
        }
    }
    QAction* chosen = menuRunner_(menu, this->viewport()->mapToGlobal(viewport));
    if (chosen != nullptr && chosen->data().isValid()) {
        Choose(*gestures_, subject, choices[static_cast<size_t>(chosen->data().toInt())]);
    }
}

}  // namespace kestrova

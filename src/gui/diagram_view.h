// The scrolling, zooming view of the system diagram. The viewport shows an image of the window
// that the diagram library draws on; the mouse goes to the library's gestures in diagram units
// (the window point and the scroll position divided by the zoom), and the window surface scales
// what the library draws back. While a function is dragged, the view paints over the image what
// the library's preview says: the box it would land on, and a label of the dragged function.
//
// The view knows the diagram only through the library: its gestures, drawing, menu and tooltips.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry.h"
#include "diagram/drop_plan.h"
#include "diagram/gesture_controller.h"

class QMenu;
class QPainter;

namespace kestrova {

class CKestrova2Doc;
class CObj;

class DiagramView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 4.0;

    explicit DiagramView(CKestrova2Doc& document, QWidget* parent = nullptr);
    ~DiagramView() override;

    // After a document has been opened or made: lay out, clear, scroll to the origin and draw.
    void InitialUpdate();
    // After a change: lay out and draw again where the view stands.
    void Refresh();
    // Before the document's objects go: no gesture may hold on to them.
    void ForgetGesture();
    // Draws the diagram at the last layout's places, one unit a pixel, as a print does.
    void PaintOn(QPainter& painter) const;

    Size ScrollArea() const { return scrollArea_; }
    // In viewport pixels, as the scroll bars stand.
    Point ScrollPosition() const;
    // The window image with any redraw still due done.
    const QImage& Window() {
        FlushRedraw();
        return window_;
    }

    double Zoom() const { return zoom_; }
    // Zooms to the factor (within the limits), keeping the diagram point under the anchor (a
    // viewport point) where it is.
    void SetZoom(double zoom, QPoint anchor);
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    // The whole diagram in the window.
    void FitToWindow();
    // The diagram point that a viewport point shows.
    Point DiagramPoint(QPoint viewport) const;

    // What the tooltip at a viewport point says; empty where there is nothing.
    QString ToolTipAt(QPoint viewport) const;

    // How a context menu is shown and answered: exec at the global point unless replaced (tests).
    using MenuRunner = std::function<QAction*(QMenu& menu, QPoint global)>;
    void SetMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }
    // The context menu of the object at a viewport point, as a right click shows it.
    void ShowContextMenu(QPoint viewport);

  signals:
    // The user changed the model; the document is already marked modified.
    void modelChanged();
    // The same change, for an undo step.
    void partitionChanged(const kestrova::PartitionChange& change);
    void zoomChanged(double zoom);
    // What releasing the dragged function here would do, or why not; empty when nothing drags.
    void dropHint(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    class WindowSurface;

    // A viewport point as the gestures take it: in diagram units, with the scroll position in
    // diagram units too, so that the two add up to the diagram point.
    struct GesturePoint {
        Point window;
        Point scroll;
    };
    GesturePoint ForGestures(QPoint viewport) const;
    Point GestureScroll() const;
    // From what the library draws on the window (gesture window points) to viewport pixels.
    QTransform WindowTransform() const;
    QRect ToViewport(const Rect& diagram) const;

    void SetScrollArea(Size total);
    void UpdateScrollBars();
    void ScrollToPixels(QPointF position);
    // Draws the window and has it shown.
    void Redraw();
    void DrawWindow();
    // Resizes and scrolls come in bursts: the window is drawn once, when it is next shown.
    void RedrawLater();
    void FlushRedraw();
    void UpdateDragFeedback(QPoint viewport);
    void EndDragFeedback();
    void PaintDragFeedback(QPainter& painter) const;

    CKestrova2Doc& document_;
    QImage window_;  // viewport-sized, in viewport pixels
    bool redrawDue_ = false;
    QString shownHint_;  // the last dropHint of the drag
    Size scrollArea_{};
    double zoom_ = 1.0;
    const CObj* rightPressSubject_ = nullptr;  // compared, never used: it may be gone by then
    bool dragCancelled_ = false;               // Escape gave the drag up before its release
    // Rectangles inverted on the window: as the library named them, and where they are in pixels.
    // A redraw puts them back, and the library takes each off where it was put.
    struct Inverted {
        Rect named;
        QRect pixels;
    };
    std::vector<Inverted> inverted_;
    std::optional<DropPreview> preview_;  // while a function is dragged
    std::unique_ptr<WindowSurface> surface_;
    std::unique_ptr<DiagramGestures> gestures_;
    MenuRunner menuRunner_;
};

}  // namespace kestrova

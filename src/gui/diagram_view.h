// The scrolling view of the system diagram. The viewport shows an image of the window that the
// diagram library draws on; the mouse goes to the library's gestures with the window point and
// the scroll position. Nothing here knows what the diagram holds.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "diagram/gesture_controller.h"

class QPainter;

namespace kestrova {

class CKestrova2Doc;

class DiagramView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit DiagramView(CKestrova2Doc& document, QWidget* parent = nullptr);
    ~DiagramView() override;

    // After a document has been opened or made: lay out, clear, scroll to the origin and draw.
    void InitialUpdate();
    // After a change: lay out and draw again where the view stands.
    void Refresh();
    // Before the document's objects go: no gesture may hold on to them.
    void ForgetGesture();
    // Draws the diagram at the last layout's places, as a print does.
    void PaintOn(QPainter& painter) const;

    Size ScrollArea() const { return scrollArea_; }
    Point ScrollPosition() const;
    const QImage& Window() const { return window_; }

  signals:
    // The user changed the model; the document is already marked modified.
    void modelChanged();
    // The same change, for an undo step.
    void partitionChanged(const kestrova::PartitionChange& change);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    class WindowSurface;
    class Scroller;

    void SetScrollArea(Size total);
    void UpdateScrollBars();
    void Redraw();

    CKestrova2Doc& document_;
    QImage window_;  // viewport-sized, in window points
    Size scrollArea_{};
    // Inverted rectangles now on the window, put back after a redraw so that the gesture that drew
    // them can still take them off.
    std::vector<Rect> inverted_;
    std::unique_ptr<WindowSurface> surface_;
    std::unique_ptr<Scroller> scroller_;
    std::unique_ptr<DiagramGestures> gestures_;
};

}  // namespace kestrova

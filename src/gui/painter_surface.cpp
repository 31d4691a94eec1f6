/*
 * Converts the library's points, rectangles and colours to Qt's types and draws at once on the
 * borrowed painter. Measuring and writing both use the painter's current font, so a measured size
 * holds only while that font stays set. Pens stay set after a call, whereas the brush is cleared
 * and the composition mode put back.
 */
#include "gui/painter_surface.h"

#include <QPolygon>

namespace kestrova {
namespace {

QColor ToQColor(Color color) { return QColor(color.red, color.green, color.blue); }

QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

QPolygon ToQPolygon(const std::vector<Point>& points) {
    QPolygon polygon;
    for (const Point& point : points) {
        polygon << QPoint(point.x, point.y);
    }
    return polygon;
}

}  // namespace

Size PainterSurface::MeasureText(const std::string& text) {
    const QFontMetrics metrics = painter_.fontMetrics();
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void PainterSurface::WriteText(Point at, const std::string& text) {
    const QString string = QString::fromStdString(text);
    const QFontMetrics metrics = painter_.fontMetrics();
    // Same width and height as MeasureText gives, so the white background fills exactly the
    // measured space.
    const QRect box(at.x, at.y, metrics.horizontalAdvance(string), metrics.height());
    painter_.fillRect(box, Qt::white);
    painter_.setPen(Qt::black);
    // drawText takes the baseline, not the top: with at.y 10 and an ascent of 12, it is 22.
    painter_.drawText(QPoint(at.x, at.y + metrics.ascent()), string);
}

void PainterSurface::FillRect(const Rect& rect, Color color) {
    painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void PainterSurface::Lines(const std::vector<Point>& points, int penWidth, Color color) {
    painter_.setPen(QPen(ToQColor(color), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawPolyline(ToQPolygon(points));
}

void PainterSurface::FilledPolygon(const std::vector<Point>& points, Color fill) {
    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(ToQColor(fill));
    painter_.drawPolygon(ToQPolygon(points));
    painter_.setBrush(Qt::NoBrush);
}

// White under a difference composition gives 255 - x per channel: its own inverse.
void PainterSurface::InvertRect(const Rect& rect) {
    // Left at difference, the mode would blend later drawing too. A channel of 200 becomes 55, and
    // a second call restores 200.
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_Difference);
    painter_.fillRect(ToQRect(rect), Qt::white);
    painter_.setCompositionMode(mode);
}

}  // namespace kestrova

/*
 * Paints the icons in code onto transparent pixmaps. DrawToolbarIcon opens a painter on a small
 * pixmap and passes it to the one helper that fits the icon; DrawApplicationIcon does all its
 * drawing itself on a larger one. The helpers leave pen, brush and font changed, which works
 * because a painter serves a single icon.
 */
#include "gui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kestrova {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

void Letters(QPainter& painter, const QColor& fill, const QString& text) {
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    // The half-pixel offset centres the one-pixel outline on the outermost pixels, from 0.5 to
    // 15.5 across and 0.5 to 14.5 down, so none of it is cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1), 2, 2);
    QFont font = painter.font();
    // Two letters such as PR share the 16 pixels of width and need the smaller size.
    font.setPixelSize(text.size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kWidth, kHeight), Qt::AlignCenter, text);
}

void Folder(QPainter& painter) {
    painter.setPen(QColor(120, 90, 0));
    painter.setBrush(QColor(240, 200, 80));
    painter.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
}

void Floppy(QPainter& painter) {
    painter.setPen(Qt::black);
    painter.setBrush(QColor(60, 80, 160));
    // With a one-pixel pen drawRect covers one pixel more than the given size: columns 1 to 14 and
    // rows 1 to 13.
    painter.drawRect(1, 1, 13, 12);
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 7, 4);
    // fillRect ignores the pen, so this patch gets no outline.
    painter.fillRect(4, 9, 8, 4, QColor(200, 200, 200));
}

void Reload(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 120, 0), 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc runs from 60 to 340 degrees and begins near (10.5, 3.2), where the arrow head covers its
    // end.
    painter.drawArc(QRectF(3, 2.5, 10, 10), 60 * 16, 280 * 16);
    painter.setBrush(QColor(0, 120, 0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({{9, 0}, {14, 3}, {9, 6}}));
}

void Play(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 90, 0));
    painter.setBrush(QColor(40, 180, 40));
    painter.drawPolygon(QPolygonF({{3, 1}, {14, 7.5}, {3, 14}}));
}

void Question(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 120));
    painter.setBrush(QColor(220, 230, 255));
    // The height serves for both sides to give a circle, and the text below is centred in the same
    // square, not in the wider pixmap.
    painter.drawEllipse(QRectF(0.5, 0.5, kHeight - 1, kHeight - 1));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kHeight, kHeight), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QIcon DrawToolbarIcon(ToolbarIcon icon) {
    if (icon == ToolbarIcon::kNone) {
        // A null icon, not a blank picture; the kNone case in the switch is therefore not reached.
        return {};
    }
    QPixmap pixmap(kWidth, kHeight);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    switch (icon) {
        case ToolbarIcon::kOpen: Folder(painter); break;
        case ToolbarIcon::kSave: Floppy(painter); break;
        case ToolbarIcon::kReload: Reload(painter); break;
        case ToolbarIcon::kVhdl: Letters(painter, QColor(100, 100, 255), QStringLiteral("V")); break;
        case ToolbarIcon::kC: Letters(painter, QColor(150, 150, 255), QStringLiteral("C")); break;
        case ToolbarIcon::kCompile: Letters(painter, QColor(255, 255, 0), QStringLiteral("cc")); break;
        case ToolbarIcon::kSynthesize: Letters(painter, QColor(200, 100, 255), QStringLiteral("S")); break;
        case ToolbarIcon::kPlaceAndRoute: Letters(painter, QColor(255, 150, 80), QStringLiteral("PR")); break;
        case ToolbarIcon::kExecute: Play(painter); break;
        case ToolbarIcon::kAbout: Question(painter); break;
        case ToolbarIcon::kNone: break;
    }
    return QIcon(pixmap);
}

QIcon DrawApplicationIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The grey goes down first, two pixels right of and below the yellow box, which then covers
    // all but a strip along two sides.
    painter.fillRect(4, 6, 12, 20, QColor(130, 130, 130));
    painter.setBrush(QColor(255, 255, 0));
    painter.drawRect(2, 4, 12, 20);
    painter.setBrush(QColor(100, 100, 255));
    painter.drawRect(20, 8, 10, 8);
    painter.setPen(QPen(Qt::black, 2));
    // Joins the yellow box's right edge at 14 to the blue box's left edge at 20, at half the blue
    // box's height.
    painter.drawLine(14, 12, 20, 12);
    return QIcon(pixmap);
}

}  // namespace kestrova

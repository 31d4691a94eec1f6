#include "gui/painter_surface.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPolygon>
#include <QTextLayout>
#include <QThread>
#include <memory>
#include <string>
#include <unordered_map>

namespace kestrova {

// A label shaped once and kept: a diagram draws the same few hundred names on every refresh, and
// shaping them was most of the time of a paint.
struct ShapedText {
    int width = 0;
    QList<QGlyphRun> runs;  // placed with their baseline at the font's ascent
};

class ShapedTexts {
  public:
    // Measured for the device, as its painter measures: a page has other dots than a screen.
    ShapedTexts(const QFont& font, const QPaintDevice* device)
        : font_(font),
          dpi_(device->logicalDpiY()),
          deviceFont_(font, device),
          metrics_(font, device) {}

    bool Fits(const QFont& font, const QPaintDevice* device) const {
        return dpi_ == device->logicalDpiY() && font == font_;
    }
    const QFontMetrics& Metrics() const { return metrics_; }

    const ShapedText& Of(const std::string& text) {
        const auto found = texts_.find(text);
        if (found != texts_.end()) {
            return found->second;
        }
        if (texts_.size() >= kMostTexts) {
            texts_.clear();
        }
        return texts_.emplace(text, Shape(QString::fromStdString(text))).first->second;
    }

  private:
    static constexpr size_t kMostTexts = 20000;

    ShapedText Shape(const QString& string) const {
        ShapedText shaped;
        shaped.width = metrics_.horizontalAdvance(string);
        QTextLayout layout(string, deviceFont_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) {
            return shaped;
        }
        // drawText puts the baseline at the whole-pixel ascent; the layout at its own.
        const QPointF toBaseline(0, metrics_.ascent() - line.ascent());
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions) {
                position += toBaseline;
            }
            run.setPositions(positions);
            shaped.runs << run;
        }
        return shaped;
    }

    QFont font_;
    int dpi_;
    QFont deviceFont_;
    QFontMetrics metrics_;
    std::unordered_map<std::string, ShapedText> texts_;
};

namespace {

// The window's thread keeps one cache per font and resolution for the life of the program: it is
// never destroyed, so that no font outlives the application object in a destructor run after it.
// A drawing keeps to one font, which is compared rather than turned into its key every time.
ShapedTexts& ShapedTextsOf(const QFont& font, const QPaintDevice* device) {
    static auto* const byFont = new QHash<QString, ShapedTexts*>;
    static ShapedTexts* last = nullptr;
    if (last != nullptr && last->Fits(font, device)) {
        return *last;
    }
    ShapedTexts*& texts =
        (*byFont)[font.key() + QLatin1Char('@') + QString::number(device->logicalDpiY())];
    if (texts == nullptr) {
        texts = new ShapedTexts(font, device);
    }
    last = texts;
    return *texts;
}

bool OnTheWindowThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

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

PainterSurface::PainterSurface(QPainter& painter) : painter_(painter) {}

PainterSurface::~PainterSurface() = default;

// Another thread drawing on an image keeps what it shaped for the surface's life only.
ShapedTexts& PainterSurface::Texts() {
    const QFont& font = painter_.font();
    const QPaintDevice* device = painter_.device();
    if (OnTheWindowThread()) {
        return ShapedTextsOf(font, device);
    }
    if (own_ == nullptr || !own_->Fits(font, device)) {
        own_ = std::make_unique<ShapedTexts>(font, device);
    }
    return *own_;
}

Size PainterSurface::MeasureText(const std::string& text) {
    ShapedTexts& texts = Texts();
    return {texts.Of(text).width, texts.Metrics().height()};
}

void PainterSurface::WriteText(Point at, const std::string& text) {
    ShapedTexts& texts = Texts();
    const ShapedText& shaped = texts.Of(text);
    painter_.fillRect(QRect(at.x, at.y, shaped.width, texts.Metrics().height()), Qt::white);
    painter_.setPen(Qt::black);
    // A picture or a page keeps its words as text, to be searched and copied.
    if (painter_.paintEngine() == nullptr ||
        painter_.paintEngine()->type() != QPaintEngine::Raster) {
        painter_.drawText(QPoint(at.x, at.y + texts.Metrics().ascent()),
                          QString::fromStdString(text));
        return;
    }
    for (const QGlyphRun& run : shaped.runs) {
        painter_.drawGlyphRun(QPointF(at.x, at.y), run);
    }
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

#include "gui/legend_pane.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "diagram/legend.h"
#include "gui/painter_surface.h"
#include "model/model.h"

namespace kestrova {

namespace {

constexpr int kMargin = 8;
constexpr int kSampleWidth = 90;
constexpr int kRowGap = 8;

class LegendView : public QWidget {
  public:
    explicit LegendView(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("legend"));
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
        const int rows = static_cast<int>(LegendRows().size());
        setMinimumSize(
            kSampleWidth + 4 * kMargin + fontMetrics().horizontalAdvance(QString(44, u'n')),
            rows * RowHeight() + 2 * kMargin);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setFont(font());
        PainterSurface surface(painter);
        int top = kMargin;
        for (const LegendRow& row : LegendRows()) {
            DrawMark(surface, row, top);
            painter.setPen(Qt::black);
            const QRect text(2 * kMargin + kSampleWidth, top, width() - kSampleWidth - 3 * kMargin,
                             RowHeight());
            painter.drawText(text, Qt::AlignVCenter | Qt::TextWordWrap,
                             QString::fromStdString(row.meaning));
            top += RowHeight();
        }
    }

  private:
    int RowHeight() const { return 2 * fontMetrics().height() + kRowGap; }

    void DrawMark(DrawingSurface& surface, const LegendRow& row, int top) const {
        using Mark = LegendRow::Mark;
        using namespace diagram_style;
        const int middle = top + RowHeight() / 2;
        const int left = kMargin;
        const int right = kMargin + kSampleWidth - kShadow;
        switch (row.mark) {
            case Mark::kBox: {
                const Size text = surface.MeasureText(row.sample);
                const Rect box{left, middle - text.height / 2 - 2, left + text.width + 8,
                               middle + text.height / 2 + 2};
                ShadowedBox(surface, box, row.colour);
                WriteInset(surface, box.left, box.top + 2, row.sample);
                break;
            }
            case Mark::kThickLine:
                surface.Lines({{left, middle}, {right, middle}}, 3, row.colour);
                break;
            case Mark::kArrowIn:
            case Mark::kArrowOut:
            case Mark::kArrowBoth: {
                surface.Lines({{left, middle}, {right, middle}}, 1, row.colour);
                constexpr int a = kArrowHead;
                if (row.mark != Mark::kArrowOut) {
                    surface.FilledPolygon(
                        {{left + a, middle - a}, {left + a, middle + a}, {left, middle}},
                        kBackground);
                }
                if (row.mark != Mark::kArrowIn) {
                    surface.FilledPolygon(
                        {{right - a, middle - a}, {right - a, middle + a}, {right, middle}},
                        kBackground);
                }
                break;
            }
        }
    }
};

}  // namespace

LegendPane::LegendPane(QWidget* parent) : QDockWidget(tr("Legend"), parent) {
    setObjectName(QStringLiteral("legendPane"));
    auto* scroll = new QScrollArea(this);
    auto* view = new LegendView(scroll);
    scroll->setWidget(view);
    scroll->setWidgetResizable(true);
    // Wide enough that a row is read without scrolling sideways; the height may scroll.
    scroll->setMinimumWidth(view->minimumWidth() + scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    setWidget(scroll);
}

}  // namespace kestrova

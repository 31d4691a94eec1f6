// The diagram view with real mouse events on its viewport and its drawing read back as pixels.
// Every case opens a scratch copy of the demo example:
//   main processor listing show; column: filter (hardware, parameters a by value and b a pointer
//   with arrow heads at both ends), ctl (slave running step); memory not shared.
// Points are taken from the layout's geometry, so the test follows whatever the font measures.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/core.h"
#include "document/document.h"
#include "gui/diagram_view.h"
#include "gui/window_image.h"
#include "gui_test_main.h"
#include "model/model.h"

using namespace kestrova;

namespace {

QString Source(const char* path) { return QStringLiteral(KESTROVA_SOURCE_DIR "/") + path; }

CFunction* FindFunction(CProject* project, const std::string& name) {
    for (CFunction* f = project ? project->functions : nullptr; f != nullptr; f = f->next) {
        if (f->fname == name) {
            return f;
        }
        if (CFunction* inner = FindFunction(f->subproject, name)) {
            return inner;
        }
    }
    return nullptr;
}

CParameter* FindParameter(CFunction* function, const std::string& name) {
    for (CParameter* p = function->parameters; p != nullptr; p = p->next) {
        if (p->pname == name) {
            return p;
        }
    }
    return nullptr;
}

// What a press at this diagram point would find, as the gestures look it up.
CObj* ObjectAt(QPoint diagram) {
    for (CObj* object : ObjectList) {
        if (object->HitTest(diagram.x(), diagram.y()) == 1) {
            return object;
        }
    }
    return nullptr;
}

QPoint Center(const Rect& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

QRect ToQRect(const Rect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

QString Describe(QRgb pixel) {
    return QStringLiteral("%1,%2,%3").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// The pixels of `after` are those of `before` with exactly `inverted` inverted; empty when so.
QString InversionMismatch(const QImage& before, const QImage& after, const QRect& inverted) {
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb expected = inverted.contains(x, y)
                                      ? qRgb(255 - qRed(was), 255 - qGreen(was), 255 - qBlue(was))
                                      : was;
            if (after.pixel(x, y) != expected) {
                return QStringLiteral("(%1,%2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(Describe(after.pixel(x, y)), Describe(expected));
            }
        }
    }
    return {};
}

enum Gesture { kDragSoftwareToColumn, kClickHardwareBlock };

// Where each colour is sure to show: away from texts, lines and other boxes.
enum Probe {
    kProcessorBottomMargin,
    kSoftwareBottomRight,
    kHardwareBottomRight,
    kSlaveAboveItsProcessor,
    kNameBoxBeforeMode,
    kModeBoxLeftEdge,
    kMemoryLeftEdge,
    kMemoryShadow,
    kArrowHeadBackOfB,  // b's direction draws a head at the end of its line
    kArrowHeadBackOfA,  // a's does not
};

}  // namespace

class DiagramViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void gestures_data();
    void gestures();
    void pressAndReleaseInPlaceRestoresTheWindow();
    void zoomKeepsThePointUnderTheCursor_data();
    void zoomKeepsThePointUnderTheCursor();
    void fitShowsTheWholeDiagram();
    void contextMenuDoesWhatTheGestureDoes();
    void rightClickDuringADragIsIgnored();
    void aDragIsGivenUpWithEscapeOrOutside();
    void toolTipsSayWhatAClickDoes();
    void dragShowsWhereTheDropGoes();
    void colours_data();
    void colours();
    void windowImagesOfAnySize_data();
    void windowImagesOfAnySize();

  private:
    QPoint ProbePoint(Probe probe) const;

    std::unique_ptr<QTemporaryDir> scratch_;
    RecordingPrompts prompts_;
    std::unique_ptr<CKestrova2Doc> document_;
    std::unique_ptr<DiagramView> view_;
};

void DiagramViewTest::init() {
    SetPrompts(&prompts_);
    scratch_ = std::make_unique<QTemporaryDir>();
    for (const char* name : {"demo.kpr", "demo.c"}) {
        QVERIFY(QFile::copy(Source("examples/demo/") + name, scratch_->filePath(name)));
    }
    document_ = std::make_unique<CKestrova2Doc>();
    QCOMPARE(document_->OpenFile(scratch_->filePath("demo.kpr").toStdString()), 1);
    view_ = std::make_unique<DiagramView>(*document_);
    view_->resize(800, 600);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->InitialUpdate();
}

void DiagramViewTest::cleanup() {
    view_.reset();
    document_.reset();
    scratch_.reset();
    const std::vector<std::string> prompts = prompts_.Texts();
    prompts_.Clear();
    SetPrompts(nullptr);
    QVERIFY2(prompts.empty(), prompts.empty() ? "" : prompts.front().c_str());
}

void DiagramViewTest::gestures_data() {
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<double>("zoom");
    const QPoint none(0, 0);
    // The small view scrolls far enough that a window point read as a diagram point misses.
    const QPoint scrolled(40, 30);
    for (const auto& [name, gesture] : {std::pair("drag software to column", kDragSoftwareToColumn),
                                        std::pair("click hardware block", kClickHardwareBlock)}) {
        QTest::newRow(name) << int(gesture) << none << 1.0;
        QTest::newRow(QByteArray(name) + ", scrolled") << int(gesture) << scrolled << 1.0;
        QTest::newRow(QByteArray(name) + ", zoomed in and scrolled")
            << int(gesture) << scrolled << 2.5;
        QTest::newRow(QByteArray(name) + ", zoomed out") << int(gesture) << none << 0.67;
    }
}

void DiagramViewTest::gestures() {
    QFETCH(int, gesture);
    QFETCH(QPoint, scroll);
    QFETCH(double, zoom);
    CFunction* show = FindFunction(document_->project.get(), "show");
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    QVERIFY(show && filter);
    CFunction* pressed = gesture == kDragSoftwareToColumn ? show : filter;
    const QPoint press = Center(pressed->rect);
    // Into the gap below filter: empty space in the column.
    const QPoint release = gesture == kDragSoftwareToColumn
                               ? QPoint(filter->rect.left + 10, filter->rect.bottom + 5)
                               : press;
    QVERIFY(ObjectAt(release) == (gesture == kDragSoftwareToColumn ? nullptr : pressed));

    // Zoomed, the diagram points stand where the zoom puts them: the press, the release and the
    // drag rectangle go through the same scaling as the picture.
    QRect pressedOnWindow = ToQRect(pressed->rect).translated(-scroll);
    QPoint pressAt = press;
    QPoint releaseAt = release;
    if (zoom != 1.0) {
        view_->resize(700, 400);
        view_->SetZoom(zoom, QPoint(0, 0));
        QCOMPARE(view_->Zoom(), zoom);
        const auto scaled = [zoom](QPoint p) { return QPointF(p) * zoom; };
        pressAt = (scaled(press) + QPointF(0.5, 0.5) * zoom).toPoint();
        releaseAt = (scaled(release) + QPointF(0.5, 0.5) * zoom).toPoint();
        view_->horizontalScrollBar()->setValue(scroll.x());
        view_->verticalScrollBar()->setValue(scroll.y());
        QCOMPARE(view_->ScrollPosition(), (Point{scroll.x(), scroll.y()}));
        QCOMPARE(view_->DiagramPoint(pressAt - scroll), (Point{press.x(), press.y()}));
        const QPoint shown(qRound(scroll.x() / zoom), qRound(scroll.y() / zoom));
        QTransform transform;
        transform.translate(-scroll.x(), -scroll.y());
        transform.scale(zoom, zoom);
        transform.translate(shown.x(), shown.y());
        pressedOnWindow = transform.mapRect(ToQRect(pressed->rect).translated(-shown));
    } else if (!scroll.isNull()) {
        view_->resize(240, 140);
        view_->horizontalScrollBar()->setValue(scroll.x());
        view_->verticalScrollBar()->setValue(scroll.y());
        QCOMPARE(view_->ScrollPosition(), (Point{scroll.x(), scroll.y()}));
        QVERIFY(ObjectAt(press - scroll) != pressed);
    }
    QWidget* viewport = view_->viewport();
    QVERIFY(viewport->rect().contains(pressAt - scroll));
    QVERIFY(viewport->rect().contains(releaseAt - scroll));
    QSignalSpy changed(view_.get(), &DiagramView::modelChanged);

    const QImage before = view_->Window().copy();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pressAt - scroll);
    // The drag rectangle covers the pressed box where the window shows it.
    const QString mismatch =
        InversionMismatch(before, view_->Window(), pressedOnWindow.intersected(viewport->rect()));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QTest::mouseMove(viewport, (pressAt + releaseAt) / 2 - scroll);
    QTest::mouseMove(viewport, releaseAt - scroll);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, releaseAt - scroll);

    if (gesture == kDragSoftwareToColumn) {
        QCOMPARE(show->hardware, 1);
        QCOMPARE(show->onnios, 0);
        QCOMPARE(show->rect.left, filter->rect.left);
    } else {
        QCOMPARE(filter->onnios, 1);
        QVERIFY(filter->subproject != nullptr);
    }
    QCOMPARE(changed.count(), 1);
    QVERIFY(document_->IsModified());
    // The view stays where it was, and shows the changed diagram there as a scroll would.
    QCOMPARE(view_->ScrollPosition(), (Point{scroll.x(), scroll.y()}));
    const QImage after = view_->Window().copy();
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    view_->horizontalScrollBar()->setValue(scroll.x());
    view_->verticalScrollBar()->setValue(scroll.y());
    QVERIFY(view_->Window() == after);
}

// A press on a software function, a drag away and back, and a release where it began change
// nothing: every rectangle inverted is inverted back.
void DiagramViewTest::pressAndReleaseInPlaceRestoresTheWindow() {
    const QPoint press = Center(FindFunction(document_->project.get(), "show")->rect);
    QWidget* viewport = view_->viewport();
    const QImage before = view_->Window().copy();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(viewport, press + QPoint(60, 25));
    QVERIFY(view_->Window() != before);
    QTest::mouseMove(viewport, press);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QVERIFY(view_->Window() == before);
    QVERIFY(viewport->grab().toImage().convertToFormat(before.format()) == before);
    QVERIFY(!document_->IsModified());
}

void DiagramViewTest::zoomKeepsThePointUnderTheCursor_data() {
    QTest::addColumn<int>("notches");
    QTest::newRow("in") << 2;
    QTest::newRow("in far") << 6;
    QTest::newRow("out") << -1;
}

// Ctrl and the wheel zoom about the mouse: the function under it stays under it.
void DiagramViewTest::zoomKeepsThePointUnderTheCursor() {
    QFETCH(int, notches);
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    // A view smaller than the diagram, scrolled to the function, so that there is room to keep
    // the point where it is both ways.
    view_->resize(300, 150);
    view_->horizontalScrollBar()->setValue(100);
    view_->verticalScrollBar()->setValue(40);
    const QPoint at = QPoint(filter->rect.right - 4, filter->rect.bottom - 4) - QPoint(100, 40);
    QVERIFY(view_->viewport()->rect().contains(at));
    const Point before = view_->DiagramPoint(at);
    QCOMPARE(ObjectAt({before.x, before.y}), filter);
    QSignalSpy zoomed(view_.get(), &DiagramView::zoomChanged);
    QWheelEvent wheel(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &wheel);
    QCOMPARE(zoomed.count(), 1);
    QVERIFY(qAbs(view_->Zoom() - std::pow(2.0, notches / 4.0)) < 1e-9);
    const Point after = view_->DiagramPoint(at);
    QVERIFY2(qAbs(after.x - before.x) <= 1 && qAbs(after.y - before.y) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(after.x).arg(after.y)));
    QCOMPARE(ObjectAt({after.x, after.y}), filter);
    // The picture follows: the box's colour is where the point is shown.
    const QImage shown = view_->viewport()->grab().toImage();
    QCOMPARE(Describe(shown.pixel(at)), Describe(qRgb(100, 100, 255)));
    // A wheel without Ctrl scrolls and does not zoom.
    QWheelEvent plain(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &plain);
    QCOMPARE(zoomed.count(), 1);
    view_->ResetZoom();
    QCOMPARE(view_->Zoom(), 1.0);
}

void DiagramViewTest::fitShowsTheWholeDiagram() {
    view_->resize(200, 150);
    view_->FitToWindow();
    QVERIFY(view_->Zoom() < 1.0);
    const QSize room = view_->viewport()->size();
    const Size area = view_->ScrollArea();
    QVERIFY(area.width * view_->Zoom() <= room.width() + 1);
    QVERIFY(area.height * view_->Zoom() <= room.height() + 1);
    QCOMPARE(view_->ScrollPosition(), (Point{0, 0}));
    view_->ZoomIn();
    view_->ZoomOut();
    QVERIFY(view_->Zoom() < 1.0);
    for (int i = 0; i < 30; ++i) {
        view_->ZoomOut();
    }
    QCOMPARE(view_->Zoom(), DiagramView::kMinZoom);
}

// A right click on a function opens its menu; a choice there does what the drag would.
void DiagramViewTest::contextMenuDoesWhatTheGestureDoes() {
    CFunction* show = FindFunction(document_->project.get(), "show");
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    QStringList offered;
    int menus = 0;
    view_->SetMenuRunner([&](QMenu& menu, QPoint) -> QAction* {
        ++menus;
        QAction* pick = nullptr;
        for (QAction* action : menu.actions()) {
            offered << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == QStringLiteral("&Hardware block")) {
                pick = action;
            }
        }
        return pick;
    });
    QSignalSpy changed(view_.get(), &DiagramView::partitionChanged);
    QWidget* viewport = view_->viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, Center(show->rect));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, Center(show->rect));
    QCOMPARE(menus, 1);
    QCOMPARE(offered, (QStringList{"&Software", "&Hardware block", "S&lave processor", "-",
                                   "&Move to processor"}));
    QCOMPARE(show->hardware, 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<PartitionChange>().description,
             std::string("Move show to hardware"));
    // The thick line of a block is the right-click gesture's: no menu.
    const QPoint line(filter->link.end.x - 3, filter->link.end.y);
    QVERIFY(ObjectAt(line) == &filter->link);
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, line);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, line);
    QCOMPARE(menus, 1);
    // Empty space has no menu.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(790, 590));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(790, 590));
    QCOMPARE(menus, 1);
}

// Escape gives a drag up, and so does a release over another pane: neither is a drop on empty
// space.
void DiagramViewTest::aDragIsGivenUpWithEscapeOrOutside() {
    CFunction* show = FindFunction(document_->project.get(), "show");
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    QWidget* viewport = view_->viewport();
    const QImage before = view_->Window().copy();
    const QPoint empty(filter->rect.left + 10, filter->rect.bottom + 5);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Center(show->rect));
    QTest::mouseMove(viewport, empty);
    QTest::keyClick(view_.get(), Qt::Key_Escape);
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(view_->Window() == before);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, empty);
    QCOMPARE(show->hardware, 0);
    const QPoint outside(viewport->width() + 40, 10);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Center(show->rect));
    QTest::mouseMove(viewport, empty);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, outside);
    QCOMPARE(show->hardware, 0);
    QVERIFY(view_->Window() == before);
    QVERIFY(!document_->IsModified());
    // The next drag works as ever.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Center(show->rect));
    QTest::mouseMove(viewport, empty);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, empty);
    QCOMPARE(show->hardware, 1);
}

// A right click in the middle of a drag is neither a menu nor the end of the drag.
void DiagramViewTest::rightClickDuringADragIsIgnored() {
    CFunction* show = FindFunction(document_->project.get(), "show");
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    int menus = 0;
    view_->SetMenuRunner([&](QMenu&, QPoint) -> QAction* {
        ++menus;
        return nullptr;
    });
    QWidget* viewport = view_->viewport();
    const QPoint empty(filter->rect.left + 10, filter->rect.bottom + 5);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Center(show->rect));
    QTest::mouseMove(viewport, empty);
    QMouseEvent rightDown(QEvent::MouseButtonPress, empty, viewport->mapToGlobal(empty),
                          Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &rightDown);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, empty, viewport->mapToGlobal(empty),
                        Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &rightUp);
    QCOMPARE(menus, 0);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, empty);
    QCOMPARE(show->hardware, 1);
    // Pressed on one object and released on another, the right button opens no menu.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, Center(filter->rect));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, Center(document_->memory->rect));
    QCOMPARE(menus, 0);
}

void DiagramViewTest::toolTipsSayWhatAClickDoes() {
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    QVERIFY(view_->ToolTipAt(Center(filter->rect))
                .contains(QStringLiteral("Click it to make it a slave processor")));
    QVERIFY(view_->ToolTipAt(Center(document_->memory->rect)).contains(QStringLiteral("Click it")));
    QVERIFY(view_->ToolTipAt(QPoint(790, 590)).isEmpty());
    view_->SetZoom(2.0, QPoint(0, 0));
    QVERIFY(view_->ToolTipAt(Center(filter->rect) * 2).startsWith(QStringLiteral("filter:")));
}

// While a function is dragged, the cursor and the hint say what the release would do; the
// picture shows the function's name on its rectangle, and all of it goes with the release.
void DiagramViewTest::dragShowsWhereTheDropGoes() {
    CFunction* show = FindFunction(document_->project.get(), "show");
    CFunction* filter = FindFunction(document_->project.get(), "filter");
    CFunction* ctl = FindFunction(document_->project.get(), "ctl");
    QWidget* viewport = view_->viewport();
    QSignalSpy hints(view_.get(), &DiagramView::dropHint);
    const QImage before = view_->Window().copy();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Center(show->rect));
    QCOMPARE(viewport->cursor().shape(), Qt::ClosedHandCursor);
    const QPoint onSlave(ctl->rect.right - 4, ctl->rect.top + 4);
    QVERIFY(ObjectAt(onSlave) == ctl);
    QTest::mouseMove(viewport, onSlave);
    QCOMPARE(viewport->cursor().shape(), Qt::DragMoveCursor);
    QCOMPARE(hints.last().first().toString(), QStringLiteral("Move show onto ctl"));
    // The outline lies over the window's image, green, just outside the box it would land on.
    const QImage over = viewport->grab().toImage();
    int green = 0;
    for (int x = ctl->rect.left; x < ctl->rect.right; ++x) {
        const QColor shown = over.pixelColor(x, ctl->rect.bottom + 1);
        green += shown.green() > 100 && shown.red() < 80 && shown.blue() < 80 ? 1 : 0;
    }
    QVERIFY2(green > ctl->rect.Width() / 3, qPrintable(QString::number(green)));
    QCOMPARE(view_->Window().pixelColor(ctl->rect.left + 4, ctl->rect.bottom + 1),
             QColor(Qt::white));
    QTest::mouseMove(viewport, Center(filter->rect));
    QCOMPARE(viewport->cursor().shape(), Qt::ForbiddenCursor);
    QCOMPARE(hints.last().first().toString(),
             QStringLiteral("Move show onto filter: nothing would change"));
    QTest::mouseMove(viewport, Center(show->rect));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, Center(show->rect));
    QCOMPARE(hints.last().first().toString(), QString());
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(viewport->grab().toImage().convertToFormat(before.format()) == before);
    QVERIFY(!document_->IsModified());
}

QPoint DiagramViewTest::ProbePoint(Probe probe) const {
    CProject* root = document_->project.get();
    CFunction* filter = FindFunction(root, "filter");
    CParameter* a = FindParameter(filter, "sample");
    CParameter* b = FindParameter(filter, "level");
    const Rect memory = document_->memory->rect;
    switch (probe) {
        case kProcessorBottomMargin:
            return {root->rect.right - 2, root->rect.bottom - 2};
        case kSoftwareBottomRight: {
            const Rect box = FindFunction(root, "show")->rect;
            return {box.right - 2, box.bottom - 2};
        }
        case kHardwareBottomRight:
            return {filter->rect.right - 2, filter->rect.bottom - 2};
        case kSlaveAboveItsProcessor: {
            CFunction* ctl = FindFunction(root, "ctl");
            return {ctl->rect.right - 2, ctl->subproject->rect.top - 2};
        }
        case kNameBoxBeforeMode:
            return {a->moderect.left - 1, Center(a->namerect).y()};
        case kModeBoxLeftEdge:
            return {b->moderect.left, Center(b->moderect).y()};
        case kMemoryLeftEdge:
            return {memory.left, Center(memory).y()};
        case kMemoryShadow:
            return {memory.right + 2, memory.bottom + 2};
        case kArrowHeadBackOfB:
            return {b->link.end.x - 5, b->link.end.y - 3};
        case kArrowHeadBackOfA:
            return {a->link.end.x - 5, a->link.end.y - 3};
    }
    return {};
}

void DiagramViewTest::colours_data() {
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("shared");
    QTest::addColumn<QColor>("colour");
    const struct {
        const char* name;
        Probe probe;
        int shared;
        QColor colour;
    } rows[] = {
        {"processor", kProcessorBottomMargin, 0, QColor(255, 255, 0)},
        {"software function", kSoftwareBottomRight, 0, QColor(150, 150, 255)},
        {"hardware block", kHardwareBottomRight, 0, QColor(100, 100, 255)},
        {"slave", kSlaveAboveItsProcessor, 0, QColor(200, 100, 255)},
        {"parameter name box", kNameBoxBeforeMode, 0, QColor(255, 50, 50)},
        {"mode box", kModeBoxLeftEdge, 0, QColor(0, 255, 0)},
        {"memory not shared", kMemoryLeftEdge, 0, QColor(255, 0, 0)},
        {"memory shared", kMemoryLeftEdge, 1, QColor(0, 255, 0)},
        {"shadow", kMemoryShadow, 0, QColor(130, 130, 130)},
        {"arrow head", kArrowHeadBackOfB, 0, QColor(0, 0, 0)},
        {"no arrow head", kArrowHeadBackOfA, 0, QColor(255, 255, 255)},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << int(row.probe) << row.shared << row.colour;
    }
}

void DiagramViewTest::colours() {
    QFETCH(int, probe);
    QFETCH(int, shared);
    QFETCH(QColor, colour);
    document_->memory->shared = shared;
    view_->Refresh();
    const QImage shown = view_->viewport()->grab().toImage();
    const QPoint at = ProbePoint(Probe(probe));
    QVERIFY(shown.rect().contains(at));
    QCOMPARE(Describe(shown.pixel(at)), Describe(colour.rgb()));
}

void DiagramViewTest::windowImagesOfAnySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << QSize(0, 300);
    QTest::newRow("two pixels") << QSize(2, 1);
    QTest::newRow("below half a huge page") << QSize(500, 300);
    QTest::newRow("just below a huge page") << QSize(1000, 524);
    QTest::newRow("a full-screen window") << QSize(3840, 2160);
}

// Every pixel can be written and read back, and a copy of the image keeps its own pixels.
void DiagramViewTest::windowImagesOfAnySize() {
    QFETCH(QSize, size);
    QImage image = NewWindowImage(size);
    if (size.isEmpty()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage before = image;
    image.setPixel(size.width() - 1, size.height() - 1, qRgb(1, 2, 3));
    image.setPixel(0, 0, qRgb(4, 5, 6));
    QCOMPARE(image.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
    QCOMPARE(image.pixel(0, 0), qRgb(4, 5, 6));
    QCOMPARE(before.pixel(size.width() - 1, size.height() - 1), qRgb(255, 255, 255));
}

// Qt needs a private runtime directory before the application object exists.
KESTROVA_WIDGET_TEST_MAIN(DiagramViewTest)

#include "diagram_view_test.moc"

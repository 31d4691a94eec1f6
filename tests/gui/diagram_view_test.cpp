// The diagram view with real mouse events on its viewport and its drawing read back as pixels.
// Every case opens a scratch copy of the demo example:
//   main processor listing show; column: filter (hardware, parameters a by value and b a pointer
//   with arrow heads at both ends), ctl (slave running step); memory not shared.
// Points are taken from the layout's geometry, so the test follows whatever the font measures.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "gui_test_main.h"
#include "core/core.h"
#include "document/document.h"
#include "gui/diagram_view.h"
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
    void colours_data();
    void colours();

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
    const QPoint none(0, 0);
    // The small view scrolls far enough that a window point read as a diagram point misses.
    const QPoint scrolled(40, 30);
    QTest::newRow("drag software to column") << int(kDragSoftwareToColumn) << none;
    QTest::newRow("drag software to column, scrolled") << int(kDragSoftwareToColumn) << scrolled;
    QTest::newRow("click hardware block") << int(kClickHardwareBlock) << none;
    QTest::newRow("click hardware block, scrolled") << int(kClickHardwareBlock) << scrolled;
}

void DiagramViewTest::gestures() {
    QFETCH(int, gesture);
    QFETCH(QPoint, scroll);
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

    if (!scroll.isNull()) {
        view_->resize(240, 140);
        view_->horizontalScrollBar()->setValue(scroll.x());
        view_->verticalScrollBar()->setValue(scroll.y());
        QCOMPARE(view_->ScrollPosition(), (Point{scroll.x(), scroll.y()}));
        QVERIFY(ObjectAt(press - scroll) != pressed);
    }
    QWidget* viewport = view_->viewport();
    QVERIFY(viewport->rect().contains(press - scroll));
    QVERIFY(viewport->rect().contains(release - scroll));
    QSignalSpy changed(view_.get(), &DiagramView::modelChanged);

    const QImage before = view_->Window().copy();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press - scroll);
    // The drag rectangle covers the pressed box where the window shows it.
    const QString mismatch =
        InversionMismatch(before, view_->Window(),
                          ToQRect(pressed->rect).translated(-scroll).intersected(viewport->rect()));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QTest::mouseMove(viewport, (press + release) / 2 - scroll);
    QTest::mouseMove(viewport, release - scroll);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, release - scroll);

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

// Qt needs a private runtime directory before the application object exists.
KESTROVA_WIDGET_TEST_MAIN(DiagramViewTest)

#include "diagram_view_test.moc"

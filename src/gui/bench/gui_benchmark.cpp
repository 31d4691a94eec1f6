// The GUI's share of the time, on the offscreen platform with the application's default font:
//  - layout and drawing of a 500-function diagram through PainterSurface on a window-sized image,
//    and the view's own Refresh of it (which opens a painter per drawing call, as drawing on a
//    window outside a paint does);
//  - from constructing the main window with the demo example open to the first paint of the
//    diagram, against a bare QMainWindow's first paint. The QApplication is made once per process
//    and is the same for both, so it is left out.
// "--first-paint-process [PROJECT]" instead makes one new process's first paint, of the window on
// the project or of a bare window, for first_paint.sh to time against each other.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/core.h"
#include "diagram/bench/benchmark_system.h"
#include "diagram/diagram.h"
#include "document/document.h"
#include "gui/application_style.h"
#include "gui/diagram_view.h"
#include "gui/log_pane.h"
#include "gui/main_window.h"
#include "gui/painter_surface.h"
#include "model/model.h"
#include "serial/serial.h"

namespace {

using namespace kestrova;

const QSize kWindowSize(1024, 768);
// Only a guard against a platform that never paints; a first paint takes milliseconds.
constexpr qint64 kPaintGuardMs = 10000;

using bench::BuildSystem;

void LayoutAndPaintOnImage(benchmark::State& state) {
    CProject root;
    CMemory memory;
    BuildSystem(root);
    QImage image(kWindowSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PainterSurface surface(painter);
        const std::optional<Size> area = LayoutDiagram(&root, &memory, surface);
        benchmark::DoNotOptimize(area);
        ClearDiagram(surface);
        root.Draw(surface, 1);
        memory.Draw(surface, 2);
    }
}
BENCHMARK(LayoutAndPaintOnImage)->Unit(benchmark::kMillisecond);

void ViewRefresh(benchmark::State& state) {
    CKestrova2Doc document;
    document.project = std::make_unique<CProject>();
    document.memory = std::make_unique<CMemory>();
    BuildSystem(*document.project);
    DiagramView view(document);
    view.resize(kWindowSize);
    view.show();
    QApplication::processEvents();
    view.InitialUpdate();
    for (auto _ : state) {
        view.Refresh();
    }
    benchmark::DoNotOptimize(view.Window().constBits());
}
BENCHMARK(ViewRefresh)->Unit(benchmark::kMillisecond);

// Tells when a widget has received its first paint event.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget* widget) { widget->installEventFilter(this); }
    bool Seen() const { return seen_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen_ = seen_ || event->type() == QEvent::Paint;
        return false;
    }

  private:
    bool seen_ = false;
};

bool ShowUntilPainted(QWidget& window, const FirstPaint& paint) {
    window.show();
    QElapsedTimer guard;
    guard.start();
    while (!paint.Seen() && guard.elapsed() < kPaintGuardMs) {
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    return paint.Seen();
}

// Seconds from constructing the window to the diagram's first paint; none when it failed.
std::optional<double> TimeMainWindowToFirstPaint(const QString& project, std::string& error) {
    QElapsedTimer timer;
    timer.start();
    // Start-up order of the program: the pane before the document, whose making opens the log.
    auto* pane = new LogPane;
    Log.SetSink(pane);
    CKestrova2Doc document;
    SerialLink link;
    MainWindow window(document, link, pane);
    window.resize(kWindowSize);
    std::optional<double> seconds;
    if (!window.OpenDocumentFile(project)) {
        error = "the demo example did not open";
    } else if (FirstPaint paint(window.View()->viewport()); !ShowUntilPainted(window, paint)) {
        error = "the diagram was never painted";
    } else {
        seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    // The pane goes with the window.
    Log.Reset();
    return seconds;
}

void MainWindowFirstPaint(benchmark::State& state) {
    const QString demo = QStringLiteral(KESTROVA_SOURCE_DIR "/examples/demo/demo.kpr");
    SilentPrompts prompts;
    SetPrompts(&prompts);
    for (auto _ : state) {
        std::string error;
        const std::optional<double> seconds = TimeMainWindowToFirstPaint(demo, error);
        if (!seconds) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(*seconds);
        // The window's deferred deletions, outside the measured time.
        QApplication::processEvents();
    }
    SetPrompts(nullptr);
}
BENCHMARK(MainWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BareMainWindowFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            QMainWindow window;
            auto* central = new QWidget;
            window.setCentralWidget(central);
            window.resize(kWindowSize);
            FirstPaint paint(central);
            const bool painted = ShowUntilPainted(window, paint);
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            if (!painted) {
                state.SkipWithError("the window was never painted");
                break;
            }
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BareMainWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// One start of a process as the program makes it: the window shown, then the project opened,
// until the diagram's first paint after that; with no project, a bare QMainWindow's first paint.
// The exit code says whether it was painted. Timed from outside, as a new process.
int FirstPaintOfNewProcess(const QString& project) {
    if (project.isEmpty()) {
        QMainWindow window;
        auto* central = new QWidget;
        window.setCentralWidget(central);
        window.resize(kWindowSize);
        FirstPaint paint(central);
        return ShowUntilPainted(window, paint) ? 0 : 1;
    }
    InstallApplicationStyle();
    SilentPrompts prompts;
    SetPrompts(&prompts);
    auto* pane = new LogPane;
    Log.SetSink(pane);
    int code = 1;
    {
        CKestrova2Doc document;
        SerialLink link;
        MainWindow window(document, link, pane);
        window.resize(kWindowSize);
        window.show();
        QApplication::processEvents();
        if (window.OpenDocumentFile(project)) {
            FirstPaint paint(window.View()->viewport());
            code = ShowUntilPainted(window, paint) ? 0 : 1;
        }
        Log.Reset();
    }
    SetPrompts(nullptr);
    return code;
}

// The offscreen platform says this for every dock widget shown; it would bury the results.
QtMessageHandler qtMessages = nullptr;

void DropSizeHintNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints"))) {
        qtMessages(type, context, text);
    }
}

}  // namespace

// Qt wants a private runtime directory, and the recent-file list goes to a scratch place, before
// the application object exists.
int main(int argc, char** argv) {
    QTemporaryDir home;
    const QByteArray runtime = (home.path() + "/runtime").toUtf8();
    std::filesystem::create_directory(runtime.constData());
    std::filesystem::permissions(runtime.constData(), std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qtMessages = qInstallMessageHandler(DropSizeHintNotices);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrova benchmarks"));
    QApplication::setApplicationName(QStringLiteral("gui_benchmark"));
    if (argc >= 2 && std::string(argv[1]) == "--first-paint-process") {
        return FirstPaintOfNewProcess(argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    }
    const QFontInfo font(QApplication::font());
    benchmark::AddCustomContext("platform", QApplication::platformName().toStdString());
    benchmark::AddCustomContext(
        "font", (font.family() + QStringLiteral(" %1px").arg(font.pixelSize())).toStdString());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

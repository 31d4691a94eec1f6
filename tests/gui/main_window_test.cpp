// The main window against its tables (menus, toolbar, shortcuts, status texts and tooltips), the
// tool commands without a project, the modified marker with the "Save changes?" question, and
// Reload, and the questions before a save or a reload would lose someone's work. Prompts are
// recorded; no modal box is ever shown.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/core.h"
#include "document/document.h"
#include "flow/flow.h"
#include "gui/application_style.h"
#include "gui/commands.h"
#include "gui/console_dock.h"
#include "gui/console_page.h"
#include "gui/diagram_view.h"
#include "gui/gui_console.h"
#include "gui/log_pane.h"
#include "gui/main_window.h"
#include "gui_test_main.h"
#include "model/model.h"
#include "serial/serial.h"

using namespace kestrova;

namespace {

// Joins the repository path and the name by literal concatenation at compile time, so
// KESTROVA_SOURCE_DIR must be a string literal. The slash is part of it: pass paths relative to
// the repository root, without a leading slash.
QString Source(const char* path) { return QStringLiteral(KESTROVA_SOURCE_DIR "/") + path; }

// Turns a menu into a list that a test can compare in one step. The separator check comes first,
// so a separator counts as "-" whether it is visible or not, while a hidden action leaves no
// trace.
QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            texts << QStringLiteral("-");
        } else if (action->isVisible()) {
            texts << action->text();
        }
    }
    return texts;
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function, and for a function with a
// _data partner around each of its rows, so every row starts with a new document, link, window and
// scratch folder. The slots run in the order they are declared. The settings folder is set once
// for the whole run, so recent files and window geometry carry over from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void menus_data();
    void menus();
    void toolBarOrder();
    void extensionPicturesAreTheStyles_data();
    void extensionPicturesAreTheStyles();
    void commandTexts_data();
    void commandTexts();
    void shortcuts_data();
    void shortcuts();
    void statusBarPanes();
    void viewToggles();
    void toolCommandsWithoutProject();
    void changeMarksTheTitle();
    void undoAndRedoAChange();
    void saveChangesQuestion_data();
    void saveChangesQuestion();
    void reloadAsksBeforeDiscardingChanges();
    void failedOpenKeepsTheDocument();
    void saveFromSourceAsksBeforeReplacing_data();
    void saveFromSourceAsksBeforeReplacing();
    void recentFilesAreKept();
    void windowGeometryIsKept();
    void windowPaintsWhileABoardDoesNotRead();
    void exportWritesThePictureAndTheDrawing();
    void zoomCommandsAndTheirPane();
    void legendAndUserGuide();
    void toolRunsInTheConsoleDock();
    void stepTooltipsSayWhatIsMissing();

  private:
    QString CopyDemo();
    void ClickMemory();

    // Replaced by the next init(), not by cleanup(), so a test's files stay on disk until the
    // following test starts or the test object goes.
    std::unique_ptr<QTemporaryDir> scratch_;
    RecordingPrompts prompts_;
    std::unique_ptr<CKestrova2Doc> document_;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<MainWindow> window_;
    // Counts how often the "Save changes?" callback was called. init() sets it back to zero, so a
    // test can compare it with an exact number.
    int questions_ = 0;
    // Read when the question is asked, not when the callback is installed, so a test may set it
    // after init(). init() does not set it back: a test that reaches the question sets its own
    // answer first.
    QMessageBox::StandardButton answer_ = QMessageBox::Cancel;
};

void MainWindowTest::init() {
    scratch_ = std::make_unique<QTemporaryDir>();
    // A save prepares the project's directories from the repository's installation.
    FilesDir = Source("installation/files/").toStdString();
    prompts_.Clear();
    // Installed before the window is built, so that a prompt raised while it is being constructed
    // is recorded too.
    SetPrompts(&prompts_);
    // One pane serves as the sink of Log and as the window's own log view. That is how
    // failedOpenKeepsTheDocument can read logged lines through window_->Log().
    auto* pane = new LogPane;
    Log.Reset();
    Log.SetSink(pane);
    document_ = std::make_unique<CKestrova2Doc>();
    link_ = std::make_unique<SerialLink>();
    window_ = std::make_unique<MainWindow>(*document_, *link_, pane);
    questions_ = 0;
    // Takes the place of the modal box, which would block the test since nobody is there to answer
    // it.
    window_->SetSaveChangesQuestion([this] {
        ++questions_;
        return answer_;
    });
    // Every Save As in these tests lands in saved.kpr in the scratch folder, whatever name is
    // proposed. saveFromSourceAsksBeforeReplacing looks for that file to tell whether Save As was
    // taken.
    window_->SetSaveAsQuestion([this](const QString&) { return scratch_->filePath("saved.kpr"); });
    window_->show();
    // Mouse clicks, layout positions and isVisible() mean something only once the window is on the
    // (offscreen) screen. If this fails, Qt Test does not run the test function.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void MainWindowTest::cleanup() {
    // The window goes first: it was built on references to the document and the link, so both have
    // to outlive it.
    window_.reset();
    Log.Reset();
    link_.reset();
    document_.reset();
    // Comes last, so that anything said while the window and the document are torn down still
    // reaches the recorder.
    SetPrompts(nullptr);
}

// Copies the project together with its C source, since tests open either one, and returns the path
// of the project. The tests save over these copies, so the examples in the repository stay as they
// are.
QString MainWindowTest::CopyDemo() {
    for (const char* name : {"demo.kpr", "demo.c"}) {
        QFile::copy(Source("examples/demo/") + name, scratch_->filePath(name));
    }
    return scratch_->filePath("demo.kpr");
}

// Pressing and releasing on the shared-memory box switches it: a change a save would write.
void MainWindowTest::ClickMemory() {
    QVERIFY(document_->memory);
    const Rect box = document_->memory->rect;
    const Point scroll = window_->View()->ScrollPosition();
    // The box is in diagram coordinates and the mouse event in viewport coordinates, so the scroll
    // offset is taken off the box's centre. With left 100, right 160 and scroll.x 30 the click
    // lands at 260 / 2 - 30 = 100. No zoom factor is applied, so this holds at 100% only.
    const QPoint at((box.left + box.right) / 2 - scroll.x, (box.top + box.bottom) / 2 - scroll.y);
    // A scroll area gets its mouse events through its viewport, so the click goes there and not to
    // the view itself.
    QWidget* viewport = window_->View()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void MainWindowTest::menus_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    // "Recent File" is the entry's text while the list is empty; after a file has been opened it
    // reads "&1 " and the path. The row relies on running before the tests that open files,
    // because the list is kept in settings shared by the whole run.
    QTest::newRow("file") << "&File"
                          << QStringList{
                                 "&New",      "&Open...",       "&Save", "Save &As...",
                                 "Reload...", "&Close",         "-",     "&Export Diagram...",
                                 "&Print...", "Print Pre&view", "-",     "Recent File",
                                 "-",         "&Quit"};
    // The texts are bare because nothing is on the undo stack yet. With a change on it, Undo also
    // carries the change's name, as undoAndRedoAChange checks.
    QTest::newRow("edit") << "&Edit" << QStringList{"&Undo", "&Redo"};
    QTest::newRow("tools") << "&Tools"
                           << QStringList{"Generate &VHDL", "&Generate C", "&Compile C",
                                          "&Synthesize", "&Place and Route", "&Run", "-",
                                          "Co-si&mulate"};
    QTest::newRow("com") << "&COM" << QStringList{"&Connect", "&Disconnect", "COM &Settings..."};
    QTest::newRow("view") << "&View"
                          << QStringList{"&Toolbar", "&Status Bar", "&Legend",      "&Console", "-",
                                         "Zoom &In", "Zoom &Out",   "&Actual Size", "&Fit"};
    QTest::newRow("help") << "&Help" << QStringList{"&User Guide", "-", "&About Kestrova2..."};
}

void MainWindowTest::menus() {
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    const QList<QAction*> menus = window_->menuBar()->actions();
    const QStringList order{"&File", "&Edit", "&Tools", "&COM", "&View", "&Help"};
    // Checked before indexing: with equal sizes, a title's position in order is a valid position
    // in menus. A menu added to the bar therefore has to be added to order as well.
    QCOMPARE(menus.size(), order.size());
    const int index = order.indexOf(title);
    QCOMPARE(menus[index]->text(), title);
    QCOMPARE(MenuTexts(menus[index]->menu()), items);
}

void MainWindowTest::toolBarOrder() {
    QList<int> ids;
    for (const QAction* action : window_->ToolBar()->actions()) {
        // A command's id travels in the action's data. A separator has none, so it is given
        // kSeparator to keep its place in the comparison.
        ids << (action->isSeparator() ? command::kSeparator : action->data().toInt());
    }
    const QList<int> expected{command::kOpen,        command::kSave,       command::kReload,
                              command::kSeparator,   command::kGenerateVhdl, command::kGenerateC,
                              command::kCompileC,    command::kSynthesize, command::kPlaceAndRoute,
                              command::kExecute,     command::kSeparator,  command::kAbout};
    QCOMPARE(ids, expected);
    QCOMPARE(window_->ToolBar()->iconSize(), QSize(16, 15));
    // Each picture as Qt itself reads the program's file of it.
    const QStringList pictures{"open",    "save",       "reload",          "vhdl",    "c",
                               "compile", "synthesize", "place_and_route", "execute", "about"};
    QStringList shown;
    for (const QAction* action : window_->ToolBar()->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // The number of pictures seen so far is the index of the next name, so separators do not
        // shift it: reload is picture 2, and after the separator vhdl is picture 3. value() gives
        // an empty name past the end of the list, so a surplus button fails the comparison instead
        // of reading out of range.
        const QString file = QStringLiteral(":/toolbar/%1.png").arg(pictures.value(shown.size()));
        shown << file;
        QCOMPARE(action->icon().availableSizes(), QList<QSize>{QSize(16, 15)});
        // The expected image also goes through a QPixmap, so both sides have undergone the same
        // conversion and differ only if the pictures do.
        QCOMPARE(action->icon().pixmap(16, 15).toImage(),
                 QPixmap::fromImage(QImage(file)).toImage());
    }
    // Catches a toolbar with fewer buttons than pictures, which the loop alone would let pass.
    QCOMPARE(shown.size(), pictures.size());
}

void MainWindowTest::extensionPicturesAreTheStyles_data() {
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("direction");
    // Two pictures times two directions give four rows. The enum values travel as int and are cast
    // back in the test.
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QTest::addRow("%d %d", int(picture), int(direction)) << int(picture) << int(direction);
        }
    }
}

// Read late, but the platform style's own picture for the direction asked for, at any scale, also
// after the option it was asked with has changed.
void MainWindowTest::extensionPicturesAreTheStyles() {
    QFETCH(int, picture);
    QFETCH(int, direction);
    const auto standard = QStyle::StandardPixmap(picture);
    const auto asked = Qt::LayoutDirection(direction);
    DeferredIconStyle style;
    // Held in an optional so that the option can be destroyed and another one built in the same
    // storage further down.
    std::optional<QStyleOption> option(std::in_place);
    option->direction = asked;
    // The reference icon comes straight from the platform style, with the same option, while that
    // option still holds the direction asked for.
    const QIcon own = style.baseStyle()->standardIcon(standard, &*option);
    const QIcon deferred = style.standardIcon(standard, &*option);
    // An optional keeps its value inside itself, so the address handed to standardIcon() now holds
    // an option with the opposite direction. A deferred icon that had kept the pointer instead of
    // the direction would draw the mirrored picture and fail the comparison below.
    option.reset();
    option.emplace().direction = asked == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
    QVERIFY(!deferred.isNull());
    QCOMPARE(deferred.availableSizes(), own.availableSizes());
    // At scale 2.0 the same 16 x 16 request may yield up to 32 x 32 device pixels. The ratio is
    // compared as well as the size, because equal pixels with another ratio would be drawn at
    // another size.
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap shown = deferred.pixmap(QSize(16, 16), scale);
        const QPixmap expected = own.pixmap(QSize(16, 16), scale);
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(shown.toImage(), expected.toImage());
    }
    // A picture other than the two extension buttons, asked for without an option, must also come
    // out as the platform style draws it.
    QCOMPARE(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
             style.baseStyle()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

void MainWindowTest::commandTexts_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("toolTip");
    // Status tip and tooltip are separate columns because they can differ: Open shows "Open an
    // existing document" in the status bar but just "Open" as its tooltip. kExecute and kRun are
    // two commands with similar texts.
    const struct {
        int id;
        const char* status;
        const char* tip;
    } rows[] = {
        {command::kGenerateC, "Generate C Files", "Generate C Files"},
        {command::kGenerateVhdl, "Generate VHDL Files", "Generate VHDL Files"},
        {command::kSynthesize, "Synthesize", "Synthesize"},
        {command::kPlaceAndRoute, "Place and Route", "Place and Route"},
        {command::kCompileC, "Compile C Code", "Compile C Code"},
        {command::kExecute, "Execute on Board", "Execute"},
        {command::kDisconnect, "Disconnect COM", "Disconnect COM"},
        {command::kComSettings, "Modify COM Settings", "Modifiy COM Settings"},
        {command::kReload, "Reload File", "Reload File"},
        {command::kRun, "Execute Program on Board", "Execute the C Program on Board"},
        {command::kOpen, "Open an existing document", "Open"},
        {command::kSave, "Save the active document", "Save"},
        {command::kAbout, "Display program information, version number and copyright", "About"},
    };
    for (const auto& row : rows) {
        // Rows are named by command number, so a failure reports that number and not the command's
        // text.
        QTest::newRow(QByteArray::number(row.id)) << row.id << row.status << row.tip;
    }
}

void MainWindowTest::commandTexts() {
    QFETCH(int, id);
    QFETCH(QString, statusTip);
    QFETCH(QString, toolTip);
    QAction* action = window_->Action(id);
    QVERIFY(action);
    QCOMPARE(action->statusTip(), statusTip);
    // These are the tooltips with no project open. Once there is one, a tool command's tooltip can
    // gain a second line about an earlier step, see stepTooltipsSayWhatIsMissing.
    QCOMPARE(action->toolTip(), toolTip);
}

void MainWindowTest::shortcuts_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("keys");
    QTest::newRow("new") << command::kNew << "Ctrl+N";
    QTest::newRow("open") << command::kOpen << "Ctrl+O";
    QTest::newRow("save") << command::kSave << "Ctrl+S";
    QTest::newRow("save as") << command::kSaveAs << "Ctrl+Shift+S";
    QTest::newRow("close") << command::kClose << "Ctrl+W";
    QTest::newRow("quit") << command::kExit << "Ctrl+Q";
    QTest::newRow("print") << command::kPrint << "Ctrl+P";
    // Several bindings are written in the order the action holds them. The order matters, as Qt
    // shows the first one in the menu.
    QTest::newRow("undo") << command::kUndo << "Ctrl+Z, Alt+Backspace";
    QTest::newRow("cut") << command::kCut << "Ctrl+X, Shift+Del";
    QTest::newRow("copy") << command::kCopy << "Ctrl+C, Ctrl+Ins";
    QTest::newRow("paste") << command::kPaste << "Ctrl+V, Shift+Ins";
    QTest::newRow("next pane") << command::kNextPane << "F6";
    QTest::newRow("previous pane") << command::kPreviousPane << "Shift+F6";
    // On many keyboards the plus sign is the shifted equals key, so Ctrl+= lets the user zoom in
    // without holding Shift.
    QTest::newRow("zoom in") << command::kZoomIn << "Ctrl++, Ctrl+=";
    QTest::newRow("zoom out") << command::kZoomOut << "Ctrl+-";
    QTest::newRow("actual size") << command::kZoomActualSize << "Ctrl+0";
    QTest::newRow("user guide") << command::kUserGuide << "F1";
}

void MainWindowTest::shortcuts() {
    QFETCH(int, id);
    QFETCH(QString, keys);
    QStringList bound;
    for (const QKeySequence& sequence : window_->Action(id)->shortcuts()) {
        // toString() gives the portable form by default, so the expected names do not depend on
        // the system's language.
        bound << sequence.toString();
    }
    QCOMPARE(bound.join(QStringLiteral(", ")), keys);
}

void MainWindowTest::statusBarPanes() {
    const auto* message = window_->statusBar()->findChild<QLabel*>(QStringLiteral("messagePane"));
    QVERIFY(message);
    QCOMPARE(message->text(), QStringLiteral("Ready"));
    QStringList indicators;
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        // The panes are found by object name, "indicator" followed by the text, for example
        // indicatorCAP. Renaming a pane in the window breaks this lookup.
        const auto* pane = window_->statusBar()->findChild<QLabel*>(QStringLiteral("indicator") + name);
        QVERIFY(pane);
        indicators << pane->text();
        // The indicators must lie to the right of the message. The positions are real because
        // init() has shown the window and it has been laid out.
        QVERIFY(pane->x() > message->x());
    }
    QCOMPARE(indicators, (QStringList{"CAP", "NUM", "SCRL"}));
}

void MainWindowTest::viewToggles() {
    const struct {
        int id;
        QWidget* bar;
    } rows[] = {{command::kViewToolbar, window_->ToolBar()},
                {command::kViewStatusBar, window_->statusBar()}};
    for (const auto& row : rows) {
        QAction* toggle = window_->Action(row.id);
        // Both bars start out shown, so the first trigger hides and the second brings back.
        // isVisible() is also false while the parent is hidden, so this needs the window shown by
        // init().
        QVERIFY(toggle->isChecked());
        toggle->trigger();
        QVERIFY(!row.bar->isVisible());
        toggle->trigger();
        QVERIFY(row.bar->isVisible());
    }
}

void MainWindowTest::toolCommandsWithoutProject() {
    for (int id : {command::kGenerateVhdl, command::kGenerateC, command::kCompileC,
                   command::kSynthesize, command::kPlaceAndRoute, command::kExecute, command::kRun}) {
        // Cleared for each command, so the comparison proves that this one gave exactly one prompt
        // and did not lean on an earlier one.
        prompts_.Clear();
        window_->Action(id)->trigger();
        QCOMPARE(prompts_.Texts(), std::vector<std::string>{"No project open"});
    }
}

void MainWindowTest::changeMarksTheTitle() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    // windowTitle() returns the text with its [*] placeholder, which Qt draws as a star or as
    // nothing. The title thus reads the same before and after a change, and the mark has to be
    // checked through isWindowModified().
    QCOMPARE(window_->windowTitle(), QStringLiteral("demo.kpr[*] - Kestrova2"));
    QVERIFY(!window_->isWindowModified());
    const int shared = document_->memory->shared;
    ClickMemory();
    // shared is 0 or 1, so 1 - shared is the switched value: 0 becomes 1 and 1 becomes 0. The test
    // does not depend on which of them demo.kpr holds.
    QCOMPARE(document_->memory->shared, 1 - shared);
    QVERIFY(document_->IsModified());
    QVERIFY(window_->isWindowModified());
    window_->Action(command::kSave)->trigger();
    QVERIFY(!window_->isWindowModified());
    // Saving under a known name throws nothing away, so "Save changes?" must not have been asked.
    QCOMPARE(questions_, 0);
}

// A change is an undo step named in the Edit menu. Undoing it gives back the partition the file
// holds and takes the modified mark off; the mark follows the stack's saved state.
void MainWindowTest::undoAndRedoAChange() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    // A snapshot of the whole partition as a string, so that the undo is checked against
    // everything it covers and not just the one flag that was clicked.
    const std::string opened = document_->PartitionState();
    const int shared = document_->memory->shared;
    QUndoStack* stack = window_->UndoStack();
    QVERIFY(!stack->canUndo());
    ClickMemory();
    QCOMPARE(stack->count(), 1);
    // The step is named after what the click did: from shared == 1 it takes the memory out, from 0
    // it puts it to use.
    QCOMPARE(stack->undoText(), shared == 1 ? QStringLiteral("Leave the shared memory out")
                                            : QStringLiteral("Use the shared memory"));
    QVERIFY(window_->isWindowModified());
    QAction* undo = window_->Action(command::kUndo);
    // Redo is looked up by its object name, unlike Undo, which is reached through its command id.
    QAction* redo = window_->findChild<QAction*>(QStringLiteral("redo"));
    QVERIFY(redo != nullptr);
    QCOMPARE(undo->text(), QStringLiteral("&Undo ") + stack->undoText());
    QVERIFY(undo->isEnabled());
    // Sent to the window as a key press, so the shortcut itself is tested along with the command
    // behind it.
    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document_->PartitionState(), opened);
    QCOMPARE(document_->memory->shared, shared);
    QVERIFY(!window_->isWindowModified());
    QVERIFY(!document_->IsModified());
    QVERIFY(!undo->isEnabled());
    QTest::keyClick(window_.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(document_->memory->shared, 1 - shared);
    QVERIFY(window_->isWindowModified());
    window_->Action(command::kSave)->trigger();
    QVERIFY(!window_->isWindowModified());
    undo->trigger();
    // The save was made with the change applied, so the stack's saved state is now one step in.
    // Undoing moves away from it: the partition equals the one first opened, but the file now
    // holds the changed one, hence the mark.
    QVERIFY(window_->isWindowModified());
    QCOMPARE(document_->PartitionState(), opened);
    // A gesture after the undo works on the restored model.
    ClickMemory();
    QCOMPARE(document_->memory->shared, 1 - shared);
    // Still 1 and not 2: the new change takes the place of the undone step, as a QUndoStack drops
    // what could be redone when something is pushed.
    QCOMPARE(stack->count(), 1);
}

void MainWindowTest::saveChangesQuestion_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("modifiedAfter");
    // The values are the case labels of the switch in saveChangesQuestion, from kClose = 0 to
    // kCloseDocument = 4, so the two must be kept in step. kClose here closes the window;
    // command::kClose is the document's Close and matches kCloseDocument.
    enum { kClose, kOpen, kNew, kExit, kCloseDocument };
    const struct {
        const char* name;
        int operation;
        QMessageBox::StandardButton answer;
        // Whether the operation is carried out after the answer. The test reads it from a return
        // value where there is one and otherwise from the effect. In "open, no" the open returns
        // true and the document is fresh, hence unmodified; in "open, cancel" it returns false and
        // the change is still there.
        bool goesOn;
        bool modifiedAfter;  // closing leaves the document as it is
    } rows[] = {
        {"close, no", kClose, QMessageBox::No, true, true},
        {"close, cancel", kClose, QMessageBox::Cancel, false, true},
        {"open, no", kOpen, QMessageBox::No, true, false},
        {"open, cancel", kOpen, QMessageBox::Cancel, false, true},
        {"new, no", kNew, QMessageBox::No, true, false},
        {"new, cancel", kNew, QMessageBox::Cancel, false, true},
        {"exit, no", kExit, QMessageBox::No, true, true},
        {"exit, cancel", kExit, QMessageBox::Cancel, false, true},
        {"close document, no", kCloseDocument, QMessageBox::No, true, false},
        {"close document, cancel", kCloseDocument, QMessageBox::Cancel, false, true},
        // Yes saves first; the file's name is known, so nothing else is asked.
        {"close, yes", kClose, QMessageBox::Yes, true, false},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << row.operation << int(row.answer) << row.goesOn
                                << row.modifiedAfter;
    }
}

void MainWindowTest::saveChangesQuestion() {
    QFETCH(int, operation);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, modifiedAfter);
    const QString path = CopyDemo();
    QVERIFY(window_->OpenDocumentFile(path));
    // The bytes on disk before the change. The file is closed when the lambda returns, so it is
    // not held open while the operation runs.
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    ClickMemory();
    answer_ = QMessageBox::StandardButton(answer);
    switch (operation) {
        case 0:
            // QWidget::close() returns false when the window refuses the close event, which is
            // what Cancel must bring about.
            QCOMPARE(window_->close(), goesOn);
            break;
        case 1:
            QCOMPARE(window_->OpenDocumentFile(path), goesOn);
            break;
        case 2:
            window_->Action(command::kNew)->trigger();
            // A new document has no path yet; after Cancel the path is still that of demo.kpr.
            QCOMPARE(document_->PathName().empty(), goesOn);
            break;
        case 3:
            window_->Action(command::kExit)->trigger();
            // Triggering an action returns nothing, so whether the exit went through is read from
            // the window: still visible means it was called off.
            QCOMPARE(window_->isVisible(), !goesOn);
            break;
        case 4:
            window_->Action(command::kClose)->trigger();
            QCOMPARE(document_->project == nullptr, goesOn);
            // The click in ClickMemory is the one step on the stack. It goes with the document,
            // and stays there to be undone after Cancel.
            QCOMPARE(window_->UndoStack()->count(), goesOn ? 0 : 1);
            break;
    }
    // Exactly one question per operation; a second one would mean that two places guard the same
    // step.
    QCOMPARE(questions_, 1);
    QCOMPARE(document_->IsModified(), modifiedAfter);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The click changes what a save writes, so the bytes differ if and only if the document was
    // saved, and only Yes may do that.
    QCOMPARE(file.readAll() != before, answer == QMessageBox::Yes);
    const std::vector<std::string> prompts = prompts_.Texts();
    // The conditional keeps front() from being called on an empty list; otherwise the first prompt
    // becomes the failure message.
    QVERIFY2(prompts.empty(), prompts.empty() ? "" : prompts.front().c_str());
}

void MainWindowTest::reloadAsksBeforeDiscardingChanges() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    const int shared = document_->memory->shared;
    ClickMemory();
    QVERIFY(window_->isWindowModified());
    // Declined first: the change and the modified mark must both survive. This question goes
    // through the recorded prompts and not through the callback set in init().
    prompts_.SetAnswer(false);
    window_->Action(command::kReload)->trigger();
    QCOMPARE(prompts_.Texts(), std::vector<std::string>{"Discard the changes to demo.kpr?"});
    QCOMPARE(document_->memory->shared, 1 - shared);
    QVERIFY(window_->isWindowModified());

    prompts_.SetAnswer(true);
    window_->Action(command::kReload)->trigger();
    QCOMPARE(questions_, 0);  // not "Save changes?": the question is whether to discard them
    QCOMPARE(document_->memory->shared, shared);
    QVERIFY(!window_->isWindowModified());
    QCOMPARE(window_->windowTitle(), QStringLiteral("demo.kpr[*] - Kestrova2"));
    // A reload also takes the view back to the top left corner.
    QCOMPARE(window_->View()->ScrollPosition(), (Point{0, 0}));
}

// Opening a C file that does not parse once left an empty project under demo.kpr's name, which
// the next save wrote over demo.kpr.
void MainWindowTest::failedOpenKeepsTheDocument() {
    const QString demo = CopyDemo();
    QVERIFY(window_->OpenDocumentFile(demo));
    QVERIFY(window_->Log()->Text().contains(QStringLiteral("Opened ") + demo));
    const QString broken = scratch_->filePath("broken.c");
    QFile source(broken);
    QVERIFY(source.open(QIODevice::WriteOnly));
    // An assignment with nothing on its right-hand side, which no C parser accepts.
    source.write("void f(void) { x = ; }\n");
    source.close();
    QVERIFY(!window_->OpenDocumentFile(broken));
    QCOMPARE(window_->windowTitle(), QStringLiteral("demo.kpr[*] - Kestrova2"));
    QVERIFY(document_->project->functions != nullptr);
    // The save must write the document that stayed open. Finding its four functions in demo.kpr
    // below shows that the failed open neither emptied it nor took over its name.
    window_->Action(command::kSave)->trigger();
    QFile file(demo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    for (const char* function : {"(fname filter)", "(fname ctl)", "(fname step)", "(fname show)"}) {
        QVERIFY2(saved.contains(function), function);
    }
}

void MainWindowTest::saveFromSourceAsksBeforeReplacing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("savedElsewhere");
    // The three answers give three different outcomes: nothing is written, demo.kpr is
    // overwritten, or saved.kpr appears and demo.kpr stays as it was.
    QTest::newRow("keep") << int(MainWindow::ReplaceAnswer::kKeep) << false << false;
    QTest::newRow("replace") << int(MainWindow::ReplaceAnswer::kReplace) << true << false;
    QTest::newRow("save as") << int(MainWindow::ReplaceAnswer::kSaveAs) << false << true;
}

// Opened from demo.c, the document saves to demo.kpr: a hand-made partition already there.
void MainWindowTest::saveFromSourceAsksBeforeReplacing() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, savedElsewhere);
    const QString project = CopyDemo();
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray handMade = file.readAll();
    // Closed so that the same QFile can be opened again after the save. QFile refuses to open a
    // device that is already open, and reopening reads from the start.
    file.close();
    QStringList asked;
    window_->SetReplaceQuestion([&](const QString& path) {
        asked << path;
        return MainWindow::ReplaceAnswer(answer);
    });
    QVERIFY(window_->OpenDocumentFile(scratch_->filePath("demo.c")));
    window_->Action(command::kSave)->trigger();
    // Asked once, and with the path of the file that would be replaced, although the document was
    // opened from demo.c.
    QCOMPARE(asked, QStringList{project});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() != handMade, replaced);
    QCOMPARE(QFile::exists(scratch_->filePath("saved.kpr")), savedElsewhere);
    QVERIFY(prompts_.Texts().empty());
}

// The list is written on a worker; a window made after the write reads what it wrote.
void MainWindowTest::recentFilesAreKept() {
    const QString path = CopyDemo();
    QVERIFY(window_->OpenDocumentFile(path));
    QCOMPARE(window_->RecentFiles().value(0), path);
    QCOMPARE(window_->Action(command::kRecentFile)->text(), QStringLiteral("&1 ") + path);
    // A second window reads the list back from the settings.
    auto other = std::make_unique<MainWindow>(*document_, *link_, new LogPane);
    QCOMPARE(other->RecentFiles().value(0), path);
    QCOMPARE(window_->Action(command::kRecentFile)->toolTip(), path);
    const QString second = scratch_->filePath("second.kpr");
    QVERIFY(QFile::copy(path, second));
    // The second window shares the document with the first, but adds this file to the list it read
    // from the settings itself.
    QVERIFY(other->OpenDocumentFile(second));
    other.reset();
    MainWindow third(*document_, *link_, new LogPane);
    // The newest file comes first. Just the first two entries are compared, because earlier tests
    // of the same run may have left theirs further down.
    QCOMPARE(third.RecentFiles().mid(0, 2), (QStringList{second, path}));
    // The window made last is a local and dies at the end of this function, while the document
    // lives until cleanup(). Clearing the callback keeps the document from calling into a window
    // that is gone.
    document_->onRecentFile = nullptr;
}

// A window closed at one size opens at that size the next time.
void MainWindowTest::windowGeometryIsKept() {
    window_->resize(640, 480);
    // Nothing is modified, so the close goes through without a question.
    QVERIFY(window_->close());
    auto* pane = new LogPane;
    MainWindow other(*document_, *link_, pane);
    // The size is already right after construction; the new window is never shown.
    QCOMPARE(other.size(), QSize(640, 480));
    document_->onRecentFile = nullptr;
}

// A board that takes no bytes: the window goes on with its events while the link waits for it,
// and the send ends at the link's stall limit with a report.
void MainWindowTest::windowPaintsWhileABoardDoesNotRead() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    // A pseudo-terminal stands in for the serial port: the test holds the master end and never
    // reads from it, and the link opens the other end by its name. O_NOCTTY keeps it from becoming
    // the controlling terminal of the test.
    const int board = posix_openpt(O_RDWR | O_NOCTTY);
    // The other end can be opened only after grantpt() and unlockpt(); && stops at the first step
    // that fails.
    QVERIFY(board >= 0 && grantpt(board) == 0 && unlockpt(board) == 0);
    link_->Settings().comNumber = ptsname(board);
    // Shortened so that the test is over soon; it also sets how many ticks the clock below can
    // make.
    link_->SetStallLimit(std::chrono::milliseconds(500));
    QDir(scratch_->path()).mkpath(QStringLiteral("c_dir/ctl/src"));
    QFile program(scratch_->filePath("c_dir/ctl/src/ctl.srec"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // 1 << 20 is 1,048,576 bytes, far more than a pseudo-terminal buffers. The send is bound to
    // get stuck once the buffer is full.
    program.write(QByteArray(1 << 20, 'S'));
    program.close();
    int ticks = 0;
    QTimer clock;
    connect(&clock, &QTimer::timeout, this, [&] { ++ticks; });
    clock.start(20);
    window_->Action(command::kRun)->trigger();
    clock.stop();
    ::close(board);
    // A tick every 20 ms during a stall of 500 ms makes about 25. Asking for 10 leaves room for a
    // slow machine, while a window blocked by the send would count next to none.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));  // events went on meanwhile
    const std::vector<std::string> prompts = prompts_.Texts();
    QVERIFY(!prompts.empty());
    // rfind() with position 0 can match only at the start, so this checks the beginning of the
    // text and leaves the port's name, which changes from run to run, out of it.
    QVERIFY2(prompts.front().rfind("No progress sending to ", 0) == 0, prompts.front().c_str());
    // Whatever was held during the send has to be released after a failed one too.
    QVERIFY(window_->menuBar()->isEnabled());
}

// The diagram goes out at its own size whatever the zoom; a file that cannot be written is an
// error naming it, and leaves nothing behind.
void MainWindowTest::exportWritesThePictureAndTheDrawing() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    // Doubled on purpose: the picture must still come out at the size of the scroll area, not at
    // twice that.
    window_->View()->SetZoom(2.0, QPoint(0, 0));
    QString target;
    QString proposed;
    // The callback returns target by reference, so each step below picks its file by assigning
    // target before it triggers the command.
    window_->SetExportQuestion([&](const QString& offered) {
        proposed = offered;
        return target;
    });
    const Size area = window_->View()->ScrollArea();
    target = scratch_->filePath("diagram.png");
    window_->Action(command::kExportDiagram)->trigger();
    QCOMPARE(proposed, scratch_->filePath("demo.png"));
    QImage picture(target);
    QCOMPARE(picture.size(), QSize(area.width, area.height));
    // The bottom right pixel must be white: the background has to be painted right out to the
    // corner and not left transparent or black.
    QCOMPARE(picture.pixelColor(area.width - 1, area.height - 1), QColor(Qt::white));
    target = scratch_->filePath("diagram.svg");
    window_->Action(command::kExportDiagram)->trigger();
    QFile drawing(target);
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    const QByteArray svg = drawing.readAll();
    QVERIFY(svg.contains("<svg"));
    // The function's name has to be in the drawing as text, not as outlines of its letters.
    QVERIFY(svg.contains(">filter<"));
    QVERIFY(prompts_.Texts().empty());

    // The folder "missing" does not exist, so the write fails although the ending is a valid one.
    target = scratch_->filePath("missing/diagram.png");
    window_->Action(command::kExportDiagram)->trigger();
    const std::vector<RecordingPrompts::Entry> entries = prompts_.Entries();
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries[0].kind, RecordingPrompts::Entry::kWarning);
    QVERIFY2(entries[0].text.rfind("Can not export the diagram to " + target.toStdString() + ": ",
                                   0) == 0,
             entries[0].text.c_str());
    // The two files are those of the successful exports. A third would be a leftover of the failed
    // one.
    QVERIFY(QDir(scratch_->path()).entryList({"*.png", "*.svg"}, QDir::Files).size() == 2);
    // A name the picture cannot take is refused before anything is written: it might be the
    // user's C file.
    prompts_.Clear();
    target = scratch_->filePath("demo.c");
    // The C file's bytes before the attempt, compared afterwards to show that the refusal came
    // before the file was opened for writing.
    const QByteArray source = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    window_->Action(command::kExportDiagram)->trigger();
    QCOMPARE(prompts_.Texts(),
             std::vector<std::string>{"Can not export the diagram to " + target.toStdString() +
                                      ": the name must end in .png or .svg"});
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), source);
    // Cancelled: nothing is written or said.
    prompts_.Clear();
    // An empty name is how the question reports that the user cancelled.
    target.clear();
    window_->Action(command::kExportDiagram)->trigger();
    QVERIFY(prompts_.Texts().empty());
}

void MainWindowTest::zoomCommandsAndTheirPane() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    const auto* pane = window_->statusBar()->findChild<QLabel*>(QStringLiteral("zoomPane"));
    QVERIFY(pane != nullptr);
    QCOMPARE(pane->text(), QStringLiteral("100%"));
    window_->Action(command::kZoomIn)->trigger();
    // QCOMPARE compares doubles with a small tolerance, so 1.1 need not be hit to the last bit.
    QCOMPARE(window_->View()->Zoom(), 1.1);
    QCOMPARE(pane->text(), QStringLiteral("110%"));
    window_->Action(command::kZoomOut)->trigger();
    window_->Action(command::kZoomOut)->trigger();
    // The steps are ten points each: 110% goes to 100% with the first Zoom Out and to 90% with the
    // second.
    QCOMPARE(pane->text(), QStringLiteral("90%"));
    window_->Action(command::kZoomActualSize)->trigger();
    QCOMPARE(window_->View()->Zoom(), 1.0);
    window_->Action(command::kZoomFit)->trigger();
    // The fitted zoom depends on the sizes of window and diagram, so it is only required to be a
    // usable factor.
    QVERIFY(window_->View()->Zoom() > 0);
}

void MainWindowTest::legendAndUserGuide() {
    auto* legend = window_->findChild<QDockWidget*>(QStringLiteral("legendPane"));
    QVERIFY(legend != nullptr);
    QVERIFY(legend->isHidden());
    QAction* toggle = window_->Action(command::kViewLegend);
    toggle->trigger();
    QVERIFY(legend->isVisible());
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(legend->isHidden());

    window_->Action(command::kUserGuide)->trigger();
    auto* guide = window_->findChild<QDialog*>(QStringLiteral("userGuide"));
    // The guide is open when trigger() has returned, so it does not block the window as a modal
    // dialog would.
    QVERIFY(guide != nullptr && guide->isVisible());
    auto* text = guide->findChild<QTextBrowser*>(QStringLiteral("guideText"));
    QVERIFY(text->toPlainText().contains(QStringLiteral("Placing functions")));
    window_->Action(command::kUserGuide)->trigger();
    // Asking again must bring back the same dialog. findChildren() also counts hidden ones, so a
    // stale copy would be noticed.
    QCOMPARE(window_->findChildren<QDialog*>(QStringLiteral("userGuide")).size(), 1);
}

// A waiting tool holds everything but the console; a background one holds nothing, as the runner
// refuses a second tool itself. The status bar says how each step ended.
void MainWindowTest::toolRunsInTheConsoleDock() {
    QtCommandConsole console;
    SetCommandConsole(&console);
    window_->AttachConsole(console);
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));  // a recent file to open meanwhile
    const auto* toolPane = window_->statusBar()->findChild<QLabel*>(QStringLiteral("toolPane"));
    QVERIFY(toolPane != nullptr);
    QStringList enabledMeanwhile;
    bool heldMeanwhile = false;
    // Starts as true, and heldMeanwhile as false, so the test fails if the probe never got to look
    // while the tool was running.
    bool reopened = true;
    QTimer probe;
    probe.setInterval(20);
    // Runs inside the event loop that goes on while RunCommand() waits. Until the tool has a page
    // and is still running it returns and tries again at the next tick.
    connect(&probe, &QTimer::timeout, this, [&] {
        const QList<ConsolePage*> pages = window_->Console()->Pages();
        if (pages.isEmpty() || pages.front()->Ended()) {
            return;
        }
        // Stopped before looking, so the snapshot is taken once and the lists are not filled
        // twice.
        probe.stop();
        // Nothing that could replace the project is reachable, in a menu or by its keys; the
        // console, and the way back to it, are.
        for (QAction* action : window_->findChildren<QAction*>()) {
            // Leaves out what opens a submenu, separators and the console's own actions, which may
            // stay enabled. What remains is what a user could still set off.
            if (action->isEnabled() && action->menu() == nullptr && !action->isSeparator() &&
                !window_->Console()->isAncestorOf(qobject_cast<QWidget*>(action->parent()))) {
                enabledMeanwhile << action->text();
            }
        }
        heldMeanwhile = !window_->centralWidget()->isEnabled() && window_->Console()->isEnabled() &&
                        window_->Console()->isVisible() &&
                        pages.front()->StopAction()->isEnabled() &&
                        toolPane->text() == QStringLiteral("Compilation \u2014 running");
        // Tries the way round the disabled actions by calling the open directly; it must be
        // refused as well while the tool runs.
        reopened = window_->OpenDocumentFile(window_->RecentFiles().value(0));
    });
    probe.start();
    CProject* project = document_->project.get();
    // The last argument 1 waits for the command to end. Half a second gives the probe, at 20 ms a
    // tick, about 25 chances to see it running.
    QCOMPARE(RunCommand(ToolCommand{{"bash", "-c", "sleep 0.5"}, "", "", "Compilation"}, 1), 1);
    QVERIFY(heldMeanwhile);
    QCOMPARE(enabledMeanwhile, QStringList{"&Console"});
    QVERIFY(!reopened);
    // Pointers are compared, not contents: a reload of the same file would give an equal project
    // at another address.
    QCOMPARE(document_->project.get(), project);
    QVERIFY(window_->Action(command::kRecentFile)->isEnabled());
    QVERIFY(window_->Action(command::kGenerateVhdl)->isEnabled());
    QVERIFY(window_->centralWidget()->isEnabled());
    QCOMPARE(toolPane->text(), QStringLiteral("Compilation \u2014 succeeded"));

    // With 0 the call returns at once, and 1 says only that the command was started. That it ends
    // with exit code 2 shows up later, in the pane and the prompt.
    QCOMPARE(RunCommand(ToolCommand{{"bash", "-c", "sleep 0.2; exit 2"}, "", "", "Synthesis"}, 0),
             1);
    QVERIFY(window_->Action(command::kGenerateVhdl)->isEnabled());
    QVERIFY(window_->centralWidget()->isEnabled());
    // The command ends by itself in the background, so this keeps handling events until the text
    // is there, for at most 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(toolPane->text(),
                              QStringLiteral("Synthesis \u2014 failed (exit code 2)"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), 20000);
    WaitForBackgroundCommand();
    // One page per command: the page of the first stays when the second starts.
    QCOMPARE(window_->Console()->Pages().size(), 2);
    // The message joins the command's words with spaces. The compilation that succeeded added no
    // prompt.
    QCOMPARE(prompts_.Texts(),
             std::vector<std::string>{"Command bash -c sleep 0.2; exit 2 aborted (exit code 2)"});

    // A key the tool takes is not the window's shortcut: Ctrl+N typed into a running tool's
    // console leaves the document open, and the tool gets it.
    prompts_.Clear();
    // The script prints the length of the line it read. Ctrl+N reaches it as one control
    // character, so it prints [1]; had the window taken the key, the line would be empty and the
    // result [0].
    QCOMPARE(RunCommand({"bash", "-c", "echo ready; read -r line; echo \"[${#line}]\""}, 0), 1);
    ConsolePage* page = window_->Console()->Pages().back();
    // Waits for the script's first output, so that the keys are not sent before it has started.
    QTRY_VERIFY_WITH_TIMEOUT(page->Text().contains("ready"), 20000);
    QTest::keyClick(page->View(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(page->View(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(page->Ended(), 20000);
    QVERIFY(page->Text().contains("[1]"));
    QCOMPARE(document_->project.get(), project);
    WaitForBackgroundCommand();
    // The console is a local of this test, so it is taken out of global use before it goes out of
    // scope.
    SetCommandConsole(nullptr);
}

// The tool commands stay enabled; each one's tooltip says what an earlier step must leave first.
void MainWindowTest::stepTooltipsSayWhatIsMissing() {
    QVERIFY(window_->OpenDocumentFile(CopyDemo()));
    QAction* route = window_->Action(command::kPlaceAndRoute);
    QVERIFY(route->isEnabled());
    QCOMPARE(route->toolTip(), QStringLiteral("Place and Route\nSynthesize first: the netlist "
                                              "vhdl_dir/system.edf is not there yet"));
    QDir(scratch_->path()).mkpath(QStringLiteral("vhdl_dir"));
    QFile netlist(scratch_->filePath("vhdl_dir/system.edf"));
    QVERIFY(netlist.open(QIODevice::WriteOnly));
    // An empty netlist is enough for the tooltip here: it asks whether the file is there, not what
    // it holds.
    netlist.close();
    // Position 2 in the menu bar is Tools, after File and Edit, in the order that menus() checks.
    QMenu* tools = window_->menuBar()->actions().at(2)->menu();
    // The tooltips are brought up to date when the menu is about to open. The signal is emitted by
    // hand, so no popup has to be shown.
    emit tools->aboutToShow();
    QCOMPARE(route->toolTip(), QStringLiteral("Place and Route"));
    QVERIFY(window_->Action(command::kRun)->toolTip().contains(QStringLiteral("Compile C first")));
    // Generating VHDL is the first step and waits for no other, so its tooltip keeps its plain
    // text with a project open.
    QCOMPARE(window_->Action(command::kGenerateVhdl)->toolTip(),
             QStringLiteral("Generate VHDL Files"));
}

// Qt needs a private runtime directory, and the settings go to a scratch place, before the
// application object exists.
KESTROVA_WIDGET_TEST_MAIN(MainWindowTest)

#include "main_window_test.moc"

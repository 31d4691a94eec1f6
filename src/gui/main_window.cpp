#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QToolBar>
#include <QUndoStack>
#include <algorithm>
#include <cstdlib>

#include "core/message_log.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "cosim/cosim.h"
#include "document/document.h"
#include "flow/flow.h"
#include "flow/run_command.h"
#include "generate/generate.h"
#include "gui/commands.h"
#include "gui/console_dock.h"
#include "gui/console_page.h"
#include "gui/diagram_view.h"
#include "gui/events_flowing.h"
#include "gui/gui_console.h"
#include "gui/legend_pane.h"
#include "gui/log_pane.h"
#include "gui/partition_command.h"
#include "gui/qt_prompts.h"
#include "gui/recent_files.h"
#include "gui/serial_settings_dialog.h"
#include "gui/toolbar_icons.h"
#include "gui/user_guide.h"
#include "serial/serial.h"

namespace kestrova {
namespace {

const QString kApplicationTitle = QStringLiteral("Kestrova2");
const QString kSettingsOrganisation = QStringLiteral("Local AppWizard-Generated Applications");
const QString kFileFilter = QStringLiteral("Kestrova Project (*.kpr);;All Files (*)");
const QString kExportFilter = QStringLiteral("PNG picture (*.png);;SVG drawing (*.svg)");
const QString kOpenFilter = QStringLiteral(
    "Kestrova projects and C sources (*.kpr *.c);;Kestrova Project (*.kpr);;C source (*.c);;"
    "All Files (*)");

QSettings Settings() { return QSettings(kSettingsOrganisation, kApplicationTitle); }

// The command table's tooltip, before a line about what the step still needs is added to it.
constexpr const char* kBaseToolTip = "baseToolTip";

struct MenuRow {
    const char* title;
    std::vector<int> commands;
};

const MenuRow kMenus[] = {
    {"&File",
     {command::kNew, command::kOpen, command::kSave, command::kSaveAs, command::kReload,
      command::kClose, command::kSeparator, command::kExportDiagram, command::kPrint,
      command::kPrintPreview, command::kSeparator, command::kRecentFile, command::kSeparator,
      command::kExit}},
    {"&Tools",
     {command::kGenerateVhdl, command::kGenerateC, command::kCompileC, command::kSynthesize,
      command::kPlaceAndRoute, command::kRun, command::kSeparator, command::kCosimulate}},
    {"&COM", {command::kConnect, command::kDisconnect, command::kComSettings}},
    {"&View",
     {command::kViewToolbar, command::kViewStatusBar, command::kViewLegend, command::kViewConsole,
      command::kSeparator, command::kZoomIn, command::kZoomOut, command::kZoomActualSize,
      command::kZoomFit}},
    {"&Help", {command::kUserGuide, command::kSeparator, command::kAbout}},
};

const int kToolBar[] = {command::kOpen,          command::kSave,       command::kReload,
                        command::kSeparator,     command::kGenerateVhdl, command::kGenerateC,
                        command::kCompileC,      command::kSynthesize, command::kPlaceAndRoute,
                        command::kExecute,       command::kSeparator,  command::kAbout};

// The About box, laid out in dialog units of its 8-point font as it always was.
class AboutBox : public QDialog {
  public:
    explicit AboutBox(QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("About Kestrova2"));
        const QFontMetrics metrics(font());
        const double unitX = metrics.averageCharWidth() / 4.0;
        const double unitY = metrics.height() / 8.0;
        const auto place = [&](QWidget* widget, int x, int y, int w, int h) {
            widget->setGeometry(int(x * unitX), int(y * unitY), int(w * unitX), int(h * unitY));
        };
        auto* icon = new QLabel(this);
        icon->setPixmap(DrawApplicationIcon().pixmap(32, 32));
        place(icon, 11, 17, 21, 20);
        auto* text = new QLabel(QStringLiteral("Kestrova Version 2.0"), this);
        text->setObjectName(QStringLiteral("aboutText"));
        place(text, 40, 10, 119, 8);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        place(ok, 178, 7, 50, 14);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        setFixedSize(int(235 * unitX), int(98 * unitY));
    }
};

}  // namespace

struct MainWindow::CommandRow {
    int id;
    const char* text;
    const char* shortcuts;  // ";" between several
    const char* prompt;     // status text "\n" tooltip
    ToolbarIcon icon;
    void (MainWindow::*handler)();  // none: nothing handles the command, it stays disabled
};

const MainWindow::CommandRow MainWindow::kCommands[] = {
    {command::kNew, "&New", "Ctrl+N", "Create a new document\nNew", ToolbarIcon::kNone,
     &MainWindow::OnNew},
    {command::kOpen, "&Open...", "Ctrl+O", "Open an existing document\nOpen", ToolbarIcon::kOpen,
     &MainWindow::OnOpen},
    {command::kSave, "&Save", "Ctrl+S", "Save the active document\nSave", ToolbarIcon::kSave,
     &MainWindow::OnSave},
    {command::kSaveAs, "Save &As...", "Ctrl+Shift+S",
     "Save the active document with a new name\nSave As", ToolbarIcon::kNone,
     &MainWindow::OnSaveAs},
    {command::kClose, "&Close", "Ctrl+W", "Close the active document\nClose", ToolbarIcon::kNone,
     &MainWindow::OnClose},
    {command::kReload, "Reload...", "", "Reload File\nReload File", ToolbarIcon::kReload,
     &MainWindow::OnReload},
    {command::kExit, "&Quit", "Ctrl+Q", "Quit the application; prompts to save documents\nQuit",
     ToolbarIcon::kNone, &MainWindow::OnExit},
    {command::kGenerateVhdl, "Generate &VHDL", "", "Generate VHDL Files\nGenerate VHDL Files",
     ToolbarIcon::kVhdl, &MainWindow::OnGenerateVhdl},
    {command::kGenerateC, "&Generate C", "", "Generate C Files\nGenerate C Files", ToolbarIcon::kC,
     &MainWindow::OnGenerateC},
    {command::kCompileC, "&Compile C", "", "Compile C Code\nCompile C Code", ToolbarIcon::kCompile,
     &MainWindow::OnCompileC},
    {command::kSynthesize, "&Synthesize", "", "Synthesize\nSynthesize", ToolbarIcon::kSynthesize,
     &MainWindow::OnSynthesize},
    {command::kPlaceAndRoute, "&Place and Route", "", "Place and Route\nPlace and Route",
     ToolbarIcon::kPlaceAndRoute, &MainWindow::OnPlaceAndRoute},
    {command::kRun, "&Run", "", "Execute Program on Board\nExecute the C Program on Board",
     ToolbarIcon::kExecute, &MainWindow::OnExecute},
    {command::kCosimulate, "Co-si&mulate", "",
     "Run the programs of the saved project against a simulation of the generated system\n"
     "Co-simulate",
     ToolbarIcon::kNone, &MainWindow::OnCosimulate},
    {command::kExecute, "Execute", "", "Execute on Board\nExecute", ToolbarIcon::kExecute,
     &MainWindow::OnExecute},
    {command::kConnect, "&Connect", "", "Connect COM\nConnect COM", ToolbarIcon::kNone,
     &MainWindow::OnConnect},
    {command::kDisconnect, "&Disconnect", "", "Disconnect COM\nDisconnect COM", ToolbarIcon::kNone,
     &MainWindow::OnDisconnect},
    // The tooltip's spelling is the one users have always seen.
    {command::kComSettings, "COM &Settings...", "", "Modify COM Settings\nModifiy COM Settings",
     ToolbarIcon::kNone, &MainWindow::OnComSettings},
    {command::kViewToolbar, "&Toolbar", "", "Show or hide the toolbar\nToggle ToolBar",
     ToolbarIcon::kNone, nullptr},
    {command::kViewStatusBar, "&Status Bar", "", "Show or hide the status bar\nToggle StatusBar",
     ToolbarIcon::kNone, nullptr},
    {command::kViewLegend, "&Legend", "", "Show what the diagram's colours and marks mean\nLegend",
     ToolbarIcon::kNone, nullptr},
    {command::kViewConsole, "&Console", "", "Show or hide the console of the tools' runs\nConsole",
     ToolbarIcon::kNone, nullptr},
    {command::kZoomIn, "Zoom &In", "Ctrl++;Ctrl+=", "Show the diagram larger\nZoom In",
     ToolbarIcon::kNone, &MainWindow::OnZoomIn},
    {command::kZoomOut, "Zoom &Out", "Ctrl+-", "Show the diagram smaller\nZoom Out",
     ToolbarIcon::kNone, &MainWindow::OnZoomOut},
    {command::kZoomActualSize, "&Actual Size", "Ctrl+0",
     "Show the diagram at its own size\nActual Size", ToolbarIcon::kNone,
     &MainWindow::OnZoomActualSize},
    {command::kZoomFit, "&Fit", "", "Show the whole diagram in the window\nFit", ToolbarIcon::kNone,
     &MainWindow::OnZoomFit},
    {command::kExportDiagram, "&Export Diagram...", "",
     "Write the diagram as a PNG picture or an SVG drawing\nExport Diagram", ToolbarIcon::kNone,
     &MainWindow::OnExportDiagram},
    {command::kUserGuide, "&User Guide", "F1", "Open the user guide\nUser Guide",
     ToolbarIcon::kNone, &MainWindow::OnUserGuide},
    {command::kAbout, "&About Kestrova2...", "",
     "Display program information, version number and copyright\nAbout", ToolbarIcon::kAbout,
     &MainWindow::OnAbout},
    {command::kPrint, "&Print...", "Ctrl+P", "Print the active document\nPrint", ToolbarIcon::kNone,
     &MainWindow::OnPrint},
    {command::kPrintDirect, "Quick Print", "",
     "Print the active document using current options\nQuick Print", ToolbarIcon::kNone,
     &MainWindow::OnPrintDirect},
    {command::kPrintPreview, "Print Pre&view", "", "Display full pages\nPrint Preview",
     ToolbarIcon::kNone, &MainWindow::OnPrintPreview},
    {command::kUndo, "&Undo", "Ctrl+Z;Alt+Backspace", "Undo the last action\nUndo",
     ToolbarIcon::kNone, nullptr},
    {command::kCut, "Cu&t", "Ctrl+X;Shift+Del",
     "Cut the selection and put it on the Clipboard\nCut", ToolbarIcon::kNone, nullptr},
    {command::kCopy, "&Copy", "Ctrl+C;Ctrl+Ins",
     "Copy the selection and put it on the Clipboard\nCopy", ToolbarIcon::kNone, nullptr},
    {command::kPaste, "&Paste", "Ctrl+V;Shift+Ins", "Insert Clipboard contents\nPaste",
     ToolbarIcon::kNone, nullptr},
    {command::kNextPane, "Next Pane", "F6", "Switch to the next window pane\nNext Pane",
     ToolbarIcon::kNone, &MainWindow::OnNextPane},
    {command::kPreviousPane, "Previous Pane", "Shift+F6",
     "Switch back to the previous window pane\nPrevious Pane", ToolbarIcon::kNone,
     &MainWindow::OnPreviousPane},
};

MainWindow::MainWindow(CKestrova2Doc& document, SerialLink& link, LogPane* logPane,
                       QWidget* parent)
    : QMainWindow(parent),
      document_(document),
      link_(link),
      logPane_(logPane),
      view_(new DiagramView(document, this)) {
    setWindowIcon(DrawApplicationIcon());
    setCentralWidget(view_);
    logPane_->setParent(this);
    addDockWidget(Qt::BottomDockWidgetArea, logPane_);
    askSaveChanges_ = [this] {
        QMessageBox box(QMessageBox::Question, kApplicationTitle, tr("Save changes?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Yes);
        const std::string path = document_.PathName();
        box.setInformativeText(
            tr("The partition of %1 has changes that are not saved.")
                .arg(QString::fromStdString(path.empty() ? document_.Title() : path)));
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    askSaveAs_ = [this](const QString& proposed) {
        QFileDialog dialog(this, tr("Save As"), proposed, kFileFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("kpr"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    askReplace_ = [this](const QString& projectFile) {
        QMessageBox box(QMessageBox::Question, kApplicationTitle,
                        tr("%1 holds a project that this document was not read from. Replace it?")
                            .arg(projectFile),
                        QMessageBox::Yes | QMessageBox::No, this);
        QPushButton* saveAs = box.addButton(tr("Save As..."), QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::No);
        box.exec();
        if (box.clickedButton() == saveAs) {
            return ReplaceAnswer::kSaveAs;
        }
        return box.clickedButton() == box.button(QMessageBox::Yes) ? ReplaceAnswer::kReplace
                                                                    : ReplaceAnswer::kKeep;
    };
    // A name typed without its extension takes the one of the kind chosen, before the dialog
    // asks whether to replace a file of that name.
    askExport_ = [this](const QString& proposed) {
        QFileDialog dialog(this, tr("Export Diagram"), proposed, kExportFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("png"));
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter.contains(QStringLiteral("svg")) ? QStringLiteral("svg")
                                                                           : QStringLiteral("png"));
        });
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    comSettings_ = [this] {
        SerialSettingsDialog dialog(link_, this);
        dialog.exec();
    };
    BuildActions();
    BuildMenus();
    BuildUndo();
    BuildToolBar();
    BuildStatusBar();
    BuildLegend();
    BuildConsole();
    LoadRecentFiles();
    document_.onRecentFile = [this](const std::string& path) { AddRecentFile(path); };
    connect(view_, &DiagramView::modelChanged, this, &MainWindow::UpdateTitle);
    resize(800, 600);
    resizeDocks({logPane_}, {190}, Qt::Vertical);
    // Where the window stood when it was last closed, with its docks.
    const QSettings settings = Settings();
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    UpdateTitle();
    UpdateStepTips();
    view_->InitialUpdate();
}

// The undo stack, a child, tells of its clean state as it goes, when this window is no longer one.
MainWindow::~MainWindow() {
    FinishRecentFilesWrite();
    document_.onRecentFile = nullptr;
    undoStack_->disconnect(this);
}

QAction* MainWindow::Action(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::BuildActions() {
    for (const CommandRow& row : kCommands) {
        const QString prompt = QString::fromUtf8(row.prompt);
        auto* action = new QAction(ReadToolbarIcon(row.icon), QString::fromUtf8(row.text), this);
        action->setObjectName(QStringLiteral("command%1").arg(row.id));
        action->setData(row.id);
        action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
        action->setToolTip(prompt.section(QLatin1Char('\n'), 1));
        action->setProperty(kBaseToolTip, action->toolTip());
        QList<QKeySequence> shortcuts;
        for (const QString& keys : QString::fromUtf8(row.shortcuts).split(';', Qt::SkipEmptyParts)) {
            shortcuts << QKeySequence(keys);
        }
        action->setShortcuts(shortcuts);
        if (row.handler != nullptr) {
            connect(action, &QAction::triggered, this, row.handler);
        } else {
            action->setEnabled(false);
        }
        addAction(action);  // shortcuts of commands without a menu item work too
        actions_[row.id] = action;
    }
}

namespace {

const std::pair<int, ToolStep> kStepCommands[] = {
    {command::kGenerateVhdl, ToolStep::kGenerateVhdl},
    {command::kGenerateC, ToolStep::kGenerateC},
    {command::kCompileC, ToolStep::kCompile},
    {command::kSynthesize, ToolStep::kSynthesize},
    {command::kPlaceAndRoute, ToolStep::kPlaceAndRoute},
    {command::kRun, ToolStep::kRun},
    {command::kExecute, ToolStep::kRun},
};

bool HoldsAStep(const MenuRow& row) {
    return std::any_of(std::begin(row.commands), std::end(row.commands), [](int id) {
        return std::any_of(std::begin(kStepCommands), std::end(kStepCommands),
                           [id](const auto& step) { return step.first == id; });
    });
}

}  // namespace

void MainWindow::BuildMenus() {
    for (const MenuRow& row : kMenus) {
        QMenu* menu = menuBar()->addMenu(tr(row.title));
        menu->setToolTipsVisible(true);
        if (HoldsAStep(row)) {  // the step tips read the file system
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateStepTips);
        }
        for (int id : row.commands) {
            if (id == command::kSeparator) {
                menu->addSeparator();
            } else if (id == command::kRecentFile) {
                fileMenu_ = menu;
                menu->setToolTipsVisible(true);
                recentPlaceholder_ = menu->addAction(tr("Recent File"));
                recentPlaceholder_->setEnabled(false);
                for (int i = 0; i < command::kRecentFileCount; ++i) {
                    auto* action = menu->addAction(QString());
                    action->setData(command::kRecentFile + i);
                    action->setStatusTip(tr("Open this document"));
                    connect(action, &QAction::triggered, this,
                            [this, i] { OpenDocumentFile(recentFiles_.value(i)); });
                    actions_[command::kRecentFile + i] = action;
                    recentActions_ << action;
                }
            } else {
                menu->addAction(Action(id));
            }
        }
    }
}

void MainWindow::BuildUndo() {
    undoStack_ = new QUndoStack(this);
    // The command table's Undo, with its keys, names the step it undoes.
    QAction* undo = Action(command::kUndo);
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, undoStack_, &QUndoStack::undo);
    connect(undoStack_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
        undo->setText(text.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(text));
    });
    QAction* redo = undoStack_->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                        QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(redo);
    auto* edit = new QMenu(tr("&Edit"), this);
    edit->addAction(undo);
    edit->addAction(redo);
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertMenu(menus.size() > 1 ? menus[1] : nullptr, edit);
    connect(view_, &DiagramView::partitionChanged, this, [this](const PartitionChange& change) {
        undoStack_->push(new PartitionCommand(
            change, [this](const std::string& state) { RestorePartition(state); }));
    });
    connect(undoStack_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        document_.SetModified(!clean);
        UpdateTitle();
    });
}

void MainWindow::RestorePartition(const std::string& state) {
    view_->ForgetGesture();
    if (!document_.RestorePartitionState(state)) {
        ShowWarning("The partition could not be restored");
        return;
    }
    view_->Refresh();
}

void MainWindow::BuildToolBar() {
    toolBar_ = addToolBar(tr("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : kToolBar) {
        if (id == command::kSeparator) {
            toolBar_->addSeparator();
        } else {
            toolBar_->addAction(Action(id));
        }
    }
    QAction* toggle = Action(command::kViewToolbar);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    toggle->setEnabled(true);
    connect(toggle, &QAction::toggled, toolBar_, &QToolBar::setVisible);
    connect(toolBar_, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    auto* message = new QLabel(tr("Ready"));
    message->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(message, 1);
    // Which step runs, or how the last one ended.
    toolPane_ = new QLabel;
    toolPane_->setObjectName(QStringLiteral("toolPane"));
    bar->addPermanentWidget(toolPane_);
    auto* zoom = new QLabel(tr("100%"));
    zoom->setObjectName(QStringLiteral("zoomPane"));
    zoom->setToolTip(tr("The diagram's zoom: Ctrl and the mouse wheel, or the View menu"));
    bar->addPermanentWidget(zoom);
    connect(view_, &DiagramView::zoomChanged, zoom, [zoom](double factor) {
        zoom->setText(QStringLiteral("%1%").arg(qRound(factor * 100)));
    });
    // What a drop would do shows while the function is dragged, in place of the idle text.
    connect(view_, &DiagramView::dropHint, bar, [bar](const QString& hint) {
        if (hint.isEmpty()) {
            bar->clearMessage();
        } else {
            bar->showMessage(hint);
        }
    });
    // The lock keys' states cannot be read portably, so the indicators stay in their off look.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(indicator));
        pane->setObjectName(QStringLiteral("indicator%1").arg(indicator));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
    QAction* toggle = Action(command::kViewStatusBar);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    toggle->setEnabled(true);
    connect(toggle, &QAction::toggled, bar, &QStatusBar::setVisible);
}

void MainWindow::BuildLegend() {
    legend_ = new LegendPane(this);
    addDockWidget(Qt::RightDockWidgetArea, legend_);
    legend_->hide();
    QAction* toggle = Action(command::kViewLegend);
    toggle->setCheckable(true);
    toggle->setEnabled(true);
    connect(toggle, &QAction::toggled, legend_, &QDockWidget::setVisible);
    connect(legend_, &QDockWidget::visibilityChanged, toggle,
            [dock = legend_, toggle](bool) { toggle->setChecked(!dock->isHidden()); });
}

// The console shares the bottom with the log, a tab each, and comes to the front when a tool runs.
void MainWindow::BuildConsole() {
    console_ = new ConsoleDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, console_);
    tabifyDockWidget(logPane_, console_);
    logPane_->raise();
    QAction* toggle = Action(command::kViewConsole);
    toggle->setCheckable(true);
    toggle->setEnabled(true);
    toggle->setChecked(!console_->isHidden());
    connect(toggle, &QAction::toggled, console_, &QDockWidget::setVisible);
    // The dock tells of its visibility while the window is being destroyed too: nothing of the
    // window's own may be touched then.
    connect(console_, &QDockWidget::visibilityChanged, toggle,
            [dock = console_, toggle](bool) { toggle->setChecked(!dock->isHidden()); });
    connect(console_, &ConsoleDock::notice, statusBar(),
            [bar = statusBar()](const QString& text) { bar->showMessage(text, 5000); });
}

void MainWindow::AttachConsole(QtCommandConsole& console) {
    console.SetDock(console_);
    connect(&console, &QtCommandConsole::toolStarted, this, &MainWindow::OnToolStarted);
    connect(&console, &QtCommandConsole::toolEnded, this, &MainWindow::OnToolEnded);
    connect(&console, &QtCommandConsole::holdingChanged, this, &MainWindow::HoldWindow);
}

// A tool that still runs is still shown: it goes on with the project it was started on.
void MainWindow::ForgetEndedStep() {
    if (!CommandRunning()) {
        toolPane_->clear();
        toolPane_->setStyleSheet(QString());
    }
}

void MainWindow::OnToolStarted(ConsolePage* page) {
    UpdateStepTips();
    toolPane_->setText(page->Title());
    toolPane_->setStyleSheet(QString());
}

// How the step ended stays in the status bar until the next one starts or another project comes.
void MainWindow::OnToolEnded(const QString& title, bool succeeded) {
    UpdateStepTips();
    toolPane_->setText(title);
    toolPane_->setStyleSheet(succeeded ? QStringLiteral("color: #007800")
                                       : QStringLiteral("color: #be0000"));
}

void MainWindow::HoldWindow(bool hold) {
    if (hold == busy_) {
        return;
    }
    busy_ = hold;
    if (hold) {
        // Every action, the recent files' in the File menu too, and their shortcuts; not the
        // menus themselves, the console's own actions, nor View › Console, the way back to a
        // console the user closed.
        QAction* console = Action(command::kViewConsole);
        for (QAction* action : findChildren<QAction*>()) {
            const bool keep = action == console || action->menu() != nullptr ||
                              console_->isAncestorOf(qobject_cast<QWidget*>(action->parent()));
            if (action->isEnabled() && !keep) {
                action->setEnabled(false);
                held_ << action;
            }
        }
    } else {
        for (QAction* action : held_) {
            action->setEnabled(true);
        }
        held_.clear();
    }
    centralWidget()->setEnabled(!hold);
}

// The tool commands stay enabled, as a step refused says why itself; their tooltips say it
// beforehand.
void MainWindow::UpdateStepTips() {
    for (const auto& [id, step] : kStepCommands) {
        QAction* action = Action(id);
        const QString base = action->property(kBaseToolTip).toString();
        const std::string missing =
            document_.project ? MissingForStep(step, *document_.project) : std::string();
        action->setToolTip(
            missing.empty() ? base : base + QLatin1Char('\n') + QString::fromStdString(missing));
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Files may have come and gone while the window was in the background.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        UpdateStepTips();
    }
}

void MainWindow::UpdateTitle() {
    setWindowTitle(QString::fromStdString(document_.Title()) + QStringLiteral("[*] - ") +
                   kApplicationTitle);
    setWindowModified(document_.IsModified());
}

void MainWindow::LoadRecentFiles() {
    recentFiles_ = ReadRecentFiles(kSettingsOrganisation, kApplicationTitle);
    UpdateRecentMenu();
}

void MainWindow::AddRecentFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    recentFiles_.removeAll(file);
    recentFiles_.prepend(file);
    while (recentFiles_.size() > command::kRecentFileCount) {
        recentFiles_.removeLast();
    }
    WriteRecentFiles(kSettingsOrganisation, kApplicationTitle, recentFiles_);
    UpdateRecentMenu();
}

void MainWindow::UpdateRecentMenu() {
    recentPlaceholder_->setVisible(recentFiles_.isEmpty());
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        action->setVisible(i < recentFiles_.size());
        if (i < recentFiles_.size()) {
            // "&&" keeps an ampersand of the path from becoming a mnemonic.
            QString shown = recentFiles_[i];
            action->setToolTip(recentFiles_[i]);
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown.replace('&', "&&")));
        }
    }
}

bool MainWindow::SaveModified() {
    if (!document_.IsModified()) {
        return true;
    }
    switch (askSaveChanges_()) {
        case QMessageBox::Yes:
            return DoSave();
        case QMessageBox::No:
            return true;
        default:
            return false;
    }
}

bool MainWindow::DoSave() {
    const QtPrompts::Batch oneBox;
    if (document_.PathName().empty()) {
        return DoSaveAs();
    }
    const std::string atRisk = document_.ProjectFileAtRisk(document_.PathName());
    if (!atRisk.empty()) {
        switch (askReplace_(QString::fromStdString(atRisk))) {
            case ReplaceAnswer::kReplace:
                break;
            case ReplaceAnswer::kSaveAs:
                return DoSaveAs();
            case ReplaceAnswer::kKeep:
                return false;
        }
    }
    const bool saved = document_.SaveAs(document_.PathName(), !atRisk.empty()) == 1;
    if (saved) {
        undoStack_->setClean();
    }
    UpdateTitle();
    return saved;
}

bool MainWindow::DoSaveAs() {
    const QtPrompts::Batch oneBox;
    // A document read from a C file is saved as a project file: the proposal says so.
    const std::string current = ExtensionOf(document_.PathName()) == "c"
                                    ? ReplaceExtension(document_.PathName(), "kpr")
                                    : document_.PathName();
    const QString proposed = current.empty() ? QString::fromStdString(document_.Title())
                                             : QString::fromStdString(current);
    const QString path = askSaveAs_(proposed);
    if (path.isEmpty()) {
        return false;
    }
    const bool saved = document_.SaveAs(path.toStdString()) == 1;
    if (saved) {
        undoStack_->setClean();
    }
    UpdateTitle();
    return saved;
}

bool MainWindow::OpenDocumentFile(const QString& path) {
    // A tool or a send on a worker holds the project while the window is held.
    if (busy_ || path.isEmpty() || !SaveModified()) {
        return false;
    }
    view_->ForgetGesture();
    const bool opened = [&] {
        const QtPrompts::Batch oneBox;
        return document_.OpenFile(path.toStdString()) == 1;
    }();
    if (opened) {
        kestrova::Log.WriteText("Opened " + document_.PathName() + "\n");
        undoStack_->clear();
        ForgetEndedStep();
    }
    UpdateTitle();
    UpdateStepTips();
    view_->InitialUpdate();
    return opened;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The caller of the waiting tool must get its end first.
        statusBar()->showMessage(tr("A tool is running: stop it in the console first"), 5000);
        console_->show();
        console_->raise();
        event->ignore();
        return;
    }
    if (SaveModified()) {
        QSettings settings = Settings();
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
        settings.setValue(QStringLiteral("window/state"), saveState());
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::OnNew() {
    if (busy_ || !SaveModified()) {
        return;
    }
    document_.OnNewDocument();
    undoStack_->clear();
    ForgetEndedStep();
    UpdateTitle();
    UpdateStepTips();
    view_->InitialUpdate();
}

// The diagram goes; what is unsaved is asked about first.
void MainWindow::OnClose() {
    if (busy_ || !SaveModified()) {
        return;
    }
    view_->ForgetGesture();
    document_.OnCloseDocument();
    document_.OnNewDocument();
    undoStack_->clear();
    ForgetEndedStep();
    UpdateTitle();
    UpdateStepTips();
    view_->InitialUpdate();
}

void MainWindow::OnOpen() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"), QString(), kOpenFilter);
    OpenDocumentFile(path);
}

void MainWindow::OnSave() { DoSave(); }

void MainWindow::OnSaveAs() { DoSaveAs(); }

// A revert to the file's state; the document asks first when there are changes to lose. The name
// and recent files stay as they are.
void MainWindow::OnReload() {
    if (busy_) {
        return;
    }
    view_->ForgetGesture();
    const QtPrompts::Batch oneBox;
    if (document_.Reload() == 1) {
        undoStack_->clear();
    }
    UpdateTitle();
    UpdateStepTips();
    view_->Refresh();
}

void MainWindow::OnExit() { close(); }

// Whatever a step says on this thread, its refusal or its tool's failure, is one box.
void MainWindow::RunTool(const std::function<int(CProject&)>& action) {
    if (busy_) {
        return;
    }
    const QtPrompts::Batch oneBox;
    if (CProject* root = BeginToolCommand(document_)) {
        view_->Refresh();  // the marks of what the C file now tells
        action(*root);
    }
    UpdateStepTips();
}

void MainWindow::OnGenerateVhdl() { RunTool(GenerateVhdl); }
void MainWindow::OnGenerateC() { RunTool(GenerateC); }
void MainWindow::OnCompileC() { RunTool(Compile); }
void MainWindow::OnSynthesize() { RunTool(Synthesize); }
void MainWindow::OnPlaceAndRoute() { RunTool(PlaceAndRoute); }
// Sending waits on the board, for as long as the link's stall limit at worst: the window must not
// freeze meanwhile.
void MainWindow::OnExecute() {
    RunTool([this](CProject& root) {
        RunBesideTheWindow(tr("Sending the slave programs to the board..."),
                           [this, &root] { ExecuteOnBoard(root, link_); });
        return 1;
    });
}

namespace {

// The batch program beside this one, as the build and an installation place it.
std::string BatchProgram() {
    if (const char* setting = std::getenv("KESTROVA_BATCH"); setting != nullptr && *setting != 0) {
        return setting;
    }
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {here + "/kestrova-batch", here + "/../batch/kestrova-batch"}) {
        if (QFileInfo(candidate).isExecutable()) {
            return QFileInfo(candidate).canonicalFilePath().toStdString();
        }
    }
    return "kestrova-batch";
}

}  // namespace

// The co-simulation runs on the saved project, in a console like the other tools; its profile
// then shows on the boxes.
void MainWindow::OnCosimulate() {
    if (document_.IsModified() || document_.PathName().empty()) {
        ShowWarning("Save the project first: the co-simulation runs on the saved project file.");
        return;
    }
    RunTool([this](CProject& root) {
        const int ran = RunCommand(ToolCommand{{BatchProgram(), "--cosim", "--check",
                                                document_.PathName()},
                                               "", root.dir, "Co-simulation"},
                                   1);
        NoteCosimProfile(root);
        view_->Refresh();
        return ran;
    });
}

void MainWindow::RunBesideTheWindow(const QString& status, const std::function<void()>& work) {
    HoldWindow(true);
    statusBar()->showMessage(status);
    RunWhileEventsFlow([&work] {
        const QtPrompts::Batch oneBox;
        work();
    });
    statusBar()->clearMessage();
    HoldWindow(false);
}

void MainWindow::OnConnect() {
    const QtPrompts::Batch oneBox;
    link_.OpenPort();
}

void MainWindow::OnDisconnect() {
    const QtPrompts::Batch oneBox;
    link_.ClosePort();
}
void MainWindow::OnComSettings() { comSettings_(); }

void MainWindow::OnAbout() {
    AboutBox box(this);
    box.exec();
}

// The view's font fixed in pixels, so that a scaled painter takes the text along.
QFont MainWindow::DiagramFont() const {
    QFont font = view_->font();
    font.setPixelSize(QFontInfo(view_->font()).pixelSize());
    return font;
}

// The diagram goes to paper at the size it has on the screen: one unit per screen pixel, with the
// view's font fixed in pixels so that the scaling takes the text along.
void MainWindow::PrintOn(QPrinter* printer) {
    QPainter painter(printer);
    painter.setFont(DiagramFont());
    const double scale = double(printer->logicalDpiX()) / view_->logicalDpiX();
    painter.scale(scale, scale);
    view_->PaintOn(painter);
}

void MainWindow::OnPrint() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintOn(&printer);
    }
}

void MainWindow::OnPrintDirect() {
    QPrinter printer;
    PrintOn(&printer);
}

// The settings keep how many pages the preview showed at once, and nothing else of it.
void MainWindow::OnPrintPreview() {
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &MainWindow::PrintOn);
    QPrintPreviewWidget* preview = dialog.findChild<QPrintPreviewWidget*>();
    QSettings settings = Settings();
    const QString key = QStringLiteral("Settings/PreviewPages");
    if (preview != nullptr && settings.value(key, 1).toInt() == 2) {
        preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    dialog.exec();
    if (preview != nullptr) {
        settings.setValue(key, preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
    }
}

void MainWindow::OnZoomIn() { view_->ZoomIn(); }
void MainWindow::OnZoomOut() { view_->ZoomOut(); }
void MainWindow::OnZoomActualSize() { view_->ResetZoom(); }
void MainWindow::OnZoomFit() { view_->FitToWindow(); }
void MainWindow::OnUserGuide() { ShowUserGuide(this); }

// The diagram at its own size, whatever the zoom: a picture for a report, or a drawing that
// scales. Written whole to a temporary beside the target and renamed, so that a failed export
// leaves what was there.
void MainWindow::OnExportDiagram() {
    if (!document_.project) {
        ShowWarning("No project open");
        return;
    }
    const std::string base = document_.PathName().empty()
                                 ? document_.Title() + ".png"
                                 : ReplaceExtension(document_.PathName(), "png");
    const QString path = askExport_(QString::fromStdString(base));
    if (path.isEmpty()) {
        return;
    }
    // Only what the file will hold: a name like prog.c would otherwise be written over.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg")) {
        ShowWarning("Can not export the diagram to " + path.toStdString() +
                    ": the name must end in .png or .svg");
        return;
    }
    const std::string error = ExportDiagram(path);
    if (!error.empty()) {
        ShowWarning("Can not export the diagram to " + path.toStdString() + ": " + error);
    } else {
        kestrova::Log.WriteText("Exported the diagram to " + path.toStdString() + "\n");
    }
}

std::string MainWindow::ExportDiagram(const QString& path) {
    const Size area = view_->ScrollArea();
    const QSize size(std::max(1, area.width), std::max(1, area.height));
    const QFont font = DiagramFont();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString().toStdString();
    }
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QString::fromStdString(document_.Title()));
        svg.setDescription(tr("System diagram drawn by Kestrova"));
        QPainter painter(&svg);
        painter.setFont(font);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        view_->PaintOn(painter);
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            view_->PaintOn(painter);
        }
        if (!image.save(&file, "PNG")) {
            file.cancelWriting();
            return "the picture could not be written";
        }
    }
    if (!file.commit()) {
        return file.errorString().toStdString();
    }
    return {};
}

void MainWindow::OnNextPane() { focusNextPrevChild(true); }
void MainWindow::OnPreviousPane() { focusNextPrevChild(false); }

}  // namespace kestrova

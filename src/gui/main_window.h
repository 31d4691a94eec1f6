// The main window: menus, toolbar and status bar built from the command table, the diagram view,
// the log pane, and the handlers, each of which hands its work to the library. The document's
// modified flag shows in the title and is asked about before anything would discard it.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <map>

class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class QUndoStack;

namespace kestrova {

class CKestrova2Doc;
class CProject;
class ConsoleDock;
class ConsolePage;
class QtCommandConsole;
class DiagramView;
class LogPane;
class SerialLink;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // The log pane is made before the document so that the document's log opens onto it; the
    // window takes it over.
    MainWindow(CKestrova2Doc& document, SerialLink& link, LogPane* logPane,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a file as the Open command does once its name is known; asks to save first.
    bool OpenDocumentFile(const QString& path);

    QAction* Action(int command) const;
    QToolBar* ToolBar() const { return toolBar_; }
    DiagramView* View() const { return view_; }
    QUndoStack* UndoStack() const { return undoStack_; }
    LogPane* Log() const { return logPane_; }
    ConsoleDock* Console() const { return console_; }
    // The tools' pages go to the window's console dock, and the window shows how they run: the
    // status bar says which step runs and how it ended, and while a caller waits for its tool
    // everything but the console is held.
    void AttachConsole(QtCommandConsole& console);
    QStringList RecentFiles() const { return recentFiles_; }

    // How "Save changes?" is answered (Yes, No or Cancel); a message box unless replaced.
    using SaveChangesQuestion = std::function<QMessageBox::StandardButton()>;
    void SetSaveChangesQuestion(SaveChangesQuestion question) { askSaveChanges_ = std::move(question); }
    // How a file name is chosen for Save As; a file dialog unless replaced. Empty means cancelled.
    using SaveAsQuestion = std::function<QString(const QString& proposed)>;
    void SetSaveAsQuestion(SaveAsQuestion question) { askSaveAs_ = std::move(question); }
    // How the user answers when a save from a C file would replace a project file that the
    // document was not read from; a message box unless replaced.
    enum class ReplaceAnswer { kReplace, kKeep, kSaveAs };
    using ReplaceQuestion = std::function<ReplaceAnswer(const QString& projectFile)>;
    void SetReplaceQuestion(ReplaceQuestion question) { askReplace_ = std::move(question); }
    // How the file of an export is chosen: a file dialog unless replaced. Empty means cancelled.
    using ExportQuestion = std::function<QString(const QString& proposed)>;
    void SetExportQuestion(ExportQuestion question) { askExport_ = std::move(question); }
    // What COM Settings... opens: the serial settings dialog unless replaced.
    void SetComSettingsHandler(std::function<void()> handler) { comSettings_ = std::move(handler); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct CommandRow;
    static const CommandRow kCommands[];

    void BuildActions();
    void BuildMenus();
    // Edit › Undo and Redo over the partition's changes; the modified mark follows the stack.
    void BuildUndo();
    void RestorePartition(const std::string& state);
    void BuildToolBar();
    void BuildStatusBar();
    void BuildLegend();
    void BuildConsole();
    void ForgetEndedStep();
    void OnToolStarted(ConsolePage* page);
    void OnToolEnded(const QString& title, bool succeeded);
    // Everything that could change the model or start a tool is disabled while held.
    void HoldWindow(bool hold);
    void UpdateTitle();
    void UpdateStepTips();
    void LoadRecentFiles();
    void AddRecentFile(const std::string& path);
    void UpdateRecentMenu();

    // Asks "Save changes?" when the document is modified; false when the user cancelled or the
    // save failed, so that what asked must not go on.
    bool SaveModified();
    bool DoSave();
    bool DoSaveAs();

    void OnNew();
    void OnClose();
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OnReload();
    void OnExit();
    void OnGenerateVhdl();
    void OnGenerateC();
    void OnCompileC();
    void OnSynthesize();
    void OnPlaceAndRoute();
    void OnExecute();
    void OnCosimulate();
    void OnConnect();
    void OnDisconnect();
    void OnComSettings();
    void OnAbout();
    void OnPrint();
    void OnPrintDirect();
    void OnPrintPreview();
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActualSize();
    void OnZoomFit();
    void OnExportDiagram();
    // The error's text, empty when the file was written.
    std::string ExportDiagram(const QString& path);
    void OnUserGuide();
    void OnNextPane();
    void OnPreviousPane();
    void RunTool(const std::function<int(CProject&)>& action);
    // Runs the work on a thread of its own while the window goes on painting; everything that
    // could change the model or start a tool is disabled meanwhile.
    void RunBesideTheWindow(const QString& status, const std::function<void()>& work);
    void PrintOn(QPrinter* printer);
    QFont DiagramFont() const;

    CKestrova2Doc& document_;
    SerialLink& link_;
    LogPane* logPane_;
    DiagramView* view_;
    QUndoStack* undoStack_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QDockWidget* legend_ = nullptr;
    ConsoleDock* console_ = nullptr;
    QLabel* toolPane_ = nullptr;
    QList<QAction*> held_;
    QMenu* fileMenu_ = nullptr;
    std::map<int, QAction*> actions_;
    QAction* recentPlaceholder_ = nullptr;
    QList<QAction*> recentActions_;
    QStringList recentFiles_;
    SaveChangesQuestion askSaveChanges_;
    SaveAsQuestion askSaveAs_;
    ReplaceQuestion askReplace_;
    ExportQuestion askExport_;
    std::function<void()> comSettings_;
    bool busy_ = false;  // work runs beside the window
};

}  // namespace kestrova

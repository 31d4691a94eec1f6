// The one console of the window: a dock with a tab per tool run, the newest in front. A tab that
// is closed while its tool runs hangs the tool up; the oldest finished tabs go once there are many.
#pragma once

#include <QDockWidget>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "flow/command_session.h"

class QTabWidget;

namespace kestrova {

class ConsolePage;

class ConsoleDock : public QDockWidget {
    Q_OBJECT

  public:
    static constexpr int kKeptFinishedPages = 12;

    explicit ConsoleDock(QWidget* parent = nullptr);

    // A page for the tool, in front, with the dock shown. Before it is added, the oldest
    // finished pages go so that at most kKeptFinishedPages stay beside it.
    ConsolePage* AddPage(std::shared_ptr<CommandSession> session);
    // In the order they were made, the oldest first (the tabs may have been moved).
    QList<ConsolePage*> Pages() const;
    ConsolePage* PageOf(const CommandSession* session) const;
    QTabWidget* Tabs() const { return tabs_; }
    // As the tab's close button: a running tool is hung up first.
    void ClosePage(ConsolePage* page);

    // How a file that a console line names is opened: the user's editor or the desktop's default
    // application unless replaced.
    using FileOpener = std::function<void(const QString& path, int line)>;
    void SetFileOpener(FileOpener opener) { openFile_ = std::move(opener); }
    // How a page's Save Log... picks its file, for the pages made from now on; a dialog unless set.
    using SaveQuestion = std::function<QString(const QString& proposed)>;
    void SetSaveQuestion(SaveQuestion question) { askSave_ = std::move(question); }

  signals:
    // A passing remark for the status bar.
    void notice(const QString& text);

  private:
    void UpdateTab(ConsolePage* page);
    void DropOldPages();

    QTabWidget* tabs_;
    QList<QPointer<ConsolePage>> made_;  // every page, in the order made
    FileOpener openFile_;
    SaveQuestion askSave_;
};

// Opens the file at the line with the editor $VISUAL names (given «+line» and the path as
// arguments of their own, never through a shell), or with the desktop's default application when
// it is not set. $EDITOR is left alone: it names a terminal's editor, which has no terminal here.
// Empty when it was started; why not otherwise.
QString OpenFileInEditor(const QString& path, int line);

}  // namespace kestrova

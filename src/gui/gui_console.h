// The desktop program's CommandConsole: a page per tool in the window's console dock, living on
// the GUI thread whichever thread starts or reports the tool. Without a dock of the window's it
// keeps one of its own, floating.
//
// Install it once after the QApplication exists, with SetCommandConsole, and keep it alive until
// no command runs any more: a background tool's waiting thread reports to it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <mutex>

#include "flow/command_console.h"
#include "gui/console_dock.h"
#include "gui/console_page.h"

namespace kestrova {

class QtCommandConsole : public QObject, public CommandConsole {
    Q_OBJECT

  public:
    // Lives on the thread that creates it, which must be the GUI thread.
    explicit QtCommandConsole(QObject* parent = nullptr);
    // Hangs up the tools still running and waits for a background tool's report, so the prompts
    // must no longer need the GUI thread by then. Uninstalls itself when it is the console in
    // force.
    ~QtCommandConsole() override;

    // Where the pages go from now on; the dock's owner must outlive the tools it shows, or take
    // the dock away with SetDock(nullptr) first.
    void SetDock(ConsoleDock* dock);
    ConsoleDock* Dock();

    void Started(std::shared_ptr<CommandSession> session) override;
    // On the GUI thread, keeps the pages alive while the tool runs: the window holds everything
    // but its console meanwhile (holdingChanged), as the caller is held.
    void HoldCaller(CommandSession& session) override;
    void Ended(CommandSession& session) override;

    // The pages not yet closed, oldest first.
    QList<ConsolePage*> Pages() const;

  signals:
    // On the GUI thread: a tool runs, and the page that shows it.
    void toolStarted(kestrova::ConsolePage* page);
    // On the GUI thread, once the page (if it is still there) says how the tool ended.
    void toolEnded(const QString& title, bool succeeded);
    // A caller is held until its tool ends (waiting mode), or no longer.
    void holdingChanged(bool holding);

  private:
    void OpenPage(std::shared_ptr<CommandSession> session);
    void EndPage(const std::shared_ptr<CommandSession>& session);
    ConsolePage* PageOf(const CommandSession& session) const;
    bool OnGuiThread() const;

    QPointer<ConsoleDock> dock_;
    std::unique_ptr<ConsoleDock> ownDock_;  // when the window gave none
    // The running tools, so that a report from another thread can hand the session over whole.
    std::mutex mutex_;
    std::map<const CommandSession*, std::shared_ptr<CommandSession>> running_;
};

}  // namespace kestrova

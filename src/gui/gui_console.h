// The desktop program's CommandConsole: a ConsoleWindow per tool, living on the GUI thread
// whichever thread starts or reports the tool.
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
#include "gui/console_window.h"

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

    void Started(std::shared_ptr<CommandSession> session) override;
    // On the GUI thread, keeps the windows alive while the tool runs; only the tool's own window
    // takes input meanwhile, as the caller is held.
    void HoldCaller(CommandSession& session) override;
    void Ended(CommandSession& session) override;

    // The windows not yet closed, oldest first.
    QList<ConsoleWindow*> Windows() const;

  private:
    void OpenWindow(std::shared_ptr<CommandSession> session);
    void EndWindow(const std::shared_ptr<CommandSession>& session);
    ConsoleWindow* WindowOf(const CommandSession* session) const;
    bool OnGuiThread() const;

    QList<QPointer<ConsoleWindow>> windows_;  // GUI thread only
    // The running tools, so that a report from another thread can hand the session over whole.
    std::mutex mutex_;
    std::map<const CommandSession*, std::shared_ptr<CommandSession>> running_;
};

}  // namespace kestrova

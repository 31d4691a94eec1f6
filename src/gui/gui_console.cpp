#include "gui/gui_console.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <thread>

#include "flow/run_command.h"

namespace kestrova {

QtCommandConsole::QtCommandConsole(QObject* parent) : QObject(parent) {}

QtCommandConsole::~QtCommandConsole() {
    // Nothing deletes top-level windows for us; one still open hangs its tool up as closing does.
    for (const QPointer<ConsoleWindow>& window : windows_) {
        if (window != nullptr) {
            window->close();
            delete window.data();
        }
    }
    // A background tool's waiting thread reports to this object, so it must be gone first.
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, session] : running_) {
            session->HangUp();
        }
    }
    WaitForBackgroundCommand();
    if (&CurrentCommandConsole() == static_cast<CommandConsole*>(this)) {
        SetCommandConsole(nullptr);
    }
}

void QtCommandConsole::Started(std::shared_ptr<CommandSession> session) {
    {
        std::lock_guard lock(mutex_);
        running_[session.get()] = session;
    }
    if (OnGuiThread()) {
        OpenWindow(std::move(session));
    } else {
        QMetaObject::invokeMethod(
            this, [this, &session] { OpenWindow(session); }, Qt::BlockingQueuedConnection);
    }
}

void QtCommandConsole::HoldCaller(CommandSession& session) {
    if (!OnGuiThread()) {
        session.WaitForEnd();
        return;
    }
    // The caller expects the world to stand still until the tool ends, so everything but the
    // tool's window is kept from the user meanwhile.
    QPointer<ConsoleWindow> window = WindowOf(&session);
    if (window != nullptr) {
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
    }
    QEventLoop loop;
    std::thread waiter([&session, &loop] {
        session.WaitForEnd();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    waiter.join();
    // Left open for reading, the window must not hold the rest of the program any longer; the
    // modality of a shown window changes only through hiding it.
    if (window != nullptr) {
        window->hide();
        window->setWindowModality(Qt::NonModal);
        window->show();
    }
}

void QtCommandConsole::Ended(CommandSession& session) {
    std::shared_ptr<CommandSession> ended;
    {
        std::lock_guard lock(mutex_);
        const auto found = running_.find(&session);
        if (found == running_.end()) {
            return;
        }
        ended = std::move(found->second);
        running_.erase(found);
    }
    if (OnGuiThread()) {
        EndWindow(ended);
    } else {
        QMetaObject::invokeMethod(
            this, [this, ended] { EndWindow(ended); }, Qt::QueuedConnection);
    }
}

QList<ConsoleWindow*> QtCommandConsole::Windows() const {
    QList<ConsoleWindow*> open;
    for (const QPointer<ConsoleWindow>& window : windows_) {
        if (window != nullptr) {
            open << window.data();
        }
    }
    return open;
}

void QtCommandConsole::OpenWindow(std::shared_ptr<CommandSession> session) {
    windows_.removeAll(nullptr);
    auto* window = new ConsoleWindow(std::move(session));
    windows_ << window;
    // Shown once the caller is back in an event loop: by then a waiting caller has made it modal.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible()) {
            window->show();
        }
    });
}

void QtCommandConsole::EndWindow(const std::shared_ptr<CommandSession>& session) {
    if (ConsoleWindow* window = WindowOf(session.get())) {
        window->MarkEnded(session->WaitForEnd());  // reaped already: returns at once
    }
}

ConsoleWindow* QtCommandConsole::WindowOf(const CommandSession* session) const {
    for (const QPointer<ConsoleWindow>& window : windows_) {
        if (window != nullptr && window->Session().get() == session) {
            return window.data();
        }
    }
    return nullptr;
}

bool QtCommandConsole::OnGuiThread() const { return QThread::currentThread() == thread(); }

}  // namespace kestrova

#include "gui/gui_console.h"

#include <QCoreApplication>
#include <QThread>

#include "flow/run_command.h"
#include "gui/events_flowing.h"

namespace kestrova {

QtCommandConsole::QtCommandConsole(QObject* parent) : QObject(parent) {}

QtCommandConsole::~QtCommandConsole() {
    // A page still open hangs its tool up as closing it does.
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, session] : running_) {
            session->HangUp();
        }
    }
    // A background tool's waiting thread reports to this object, so it must be gone first.
    WaitForBackgroundCommand();
    ownDock_.reset();
    if (&CurrentCommandConsole() == static_cast<CommandConsole*>(this)) {
        SetCommandConsole(nullptr);
    }
}

void QtCommandConsole::SetDock(ConsoleDock* dock) { dock_ = dock; }

ConsoleDock* QtCommandConsole::Dock() {
    if (dock_ != nullptr) {
        return dock_;
    }
    if (!ownDock_) {
        ownDock_ = std::make_unique<ConsoleDock>();
        ownDock_->setFloating(true);
        // A console left open for reading must not keep the program alive after the window.
        ownDock_->setAttribute(Qt::WA_QuitOnClose, false);
        const QFontMetrics metrics(ownDock_->font());
        ownDock_->resize(metrics.horizontalAdvance(QString(80, u'M')), metrics.lineSpacing() * 28);
    }
    return ownDock_.get();
}

void QtCommandConsole::Started(std::shared_ptr<CommandSession> session) {
    {
        std::lock_guard lock(mutex_);
        running_[session.get()] = session;
    }
    if (OnGuiThread()) {
        OpenPage(std::move(session));
    } else {
        QMetaObject::invokeMethod(
            this, [this, &session] { OpenPage(session); }, Qt::BlockingQueuedConnection);
    }
}

void QtCommandConsole::HoldCaller(CommandSession& session) {
    if (!OnGuiThread()) {
        session.WaitForEnd();
        return;
    }
    // The caller expects the world to stand still until the tool ends; the window keeps only
    // the console for the user meanwhile, where keys go to the tool.
    emit holdingChanged(true);
    if (ConsolePage* page = PageOf(session)) {
        page->setFocus();
    }
    RunWhileEventsFlow([&session] { session.WaitForEnd(); });
    emit holdingChanged(false);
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
        EndPage(ended);
    } else {
        QMetaObject::invokeMethod(
            this, [this, ended] { EndPage(ended); }, Qt::QueuedConnection);
    }
}

// Looked up where it can be, without making a dock of its own for the purpose.
ConsolePage* QtCommandConsole::PageOf(const CommandSession& session) const {
    const ConsoleDock* dock = dock_ != nullptr ? dock_.data() : ownDock_.get();
    return dock != nullptr ? dock->PageOf(&session) : nullptr;
}

QList<ConsolePage*> QtCommandConsole::Pages() const {
    if (dock_ != nullptr) {
        return dock_->Pages();
    }
    return ownDock_ ? ownDock_->Pages() : QList<ConsolePage*>{};
}

void QtCommandConsole::OpenPage(std::shared_ptr<CommandSession> session) {
    ConsolePage* page = Dock()->AddPage(std::move(session));
    emit toolStarted(page);
}

void QtCommandConsole::EndPage(const std::shared_ptr<CommandSession>& session) {
    const int exitCode = session->WaitForEnd();  // reaped already: returns at once
    if (ConsolePage* page = PageOf(*session)) {
        page->MarkEnded(exitCode);
        emit toolEnded(page->Title(), page->Succeeded());
    } else {
        emit toolEnded(ConsolePage::TitleFor(*session, true, exitCode), exitCode == 0);
    }
}

bool QtCommandConsole::OnGuiThread() const { return QThread::currentThread() == thread(); }

}  // namespace kestrova

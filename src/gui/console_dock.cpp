#include "gui/console_dock.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

#include "gui/console_page.h"

namespace kestrova {

ConsoleDock::ConsoleDock(QWidget* parent)
    : QDockWidget(tr("Console"), parent), tabs_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("consoleDock"));
    tabs_->setObjectName(QStringLiteral("consoleTabs"));
    tabs_->setTabsClosable(true);
    tabs_->setMovable(true);
    tabs_->setDocumentMode(true);
    tabs_->setElideMode(Qt::ElideMiddle);
    setWidget(tabs_);
    openFile_ = [](const QString& path, int line) { OpenFileInEditor(path, line); };
    connect(tabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { ClosePage(qobject_cast<ConsolePage*>(tabs_->widget(index))); });
}

ConsolePage* ConsoleDock::AddPage(std::shared_ptr<CommandSession> session) {
    auto* page = new ConsolePage(std::move(session), tabs_);
    if (askSave_) {
        page->SetSaveQuestion(askSave_);
    }
    const int index = tabs_->addTab(page, page->Title());
    tabs_->setCurrentIndex(index);
    connect(page, &ConsolePage::titleChanged, this, [this, page] {
        UpdateTab(page);
        if (page->Ended()) {
            emit pageEnded(page);
        }
    });
    connect(page, &ConsolePage::fileRequested, this,
            [this](const QString& path, int line) { openFile_(path, line); });
    UpdateTab(page);
    DropOldPages();
    show();
    raise();
    page->setFocus();
    return page;
}

QList<ConsolePage*> ConsoleDock::Pages() const {
    QList<ConsolePage*> pages;
    for (int i = 0; i < tabs_->count(); ++i) {
        if (auto* page = qobject_cast<ConsolePage*>(tabs_->widget(i))) {
            pages << page;
        }
    }
    return pages;
}

ConsolePage* ConsoleDock::PageOf(const CommandSession* session) const {
    for (ConsolePage* page : Pages()) {
        if (page->Session().get() == session) {
            return page;
        }
    }
    return nullptr;
}

void ConsoleDock::ClosePage(ConsolePage* page) {
    if (page == nullptr) {
        return;
    }
    page->Stop();
    tabs_->removeTab(tabs_->indexOf(page));
    page->deleteLater();
}

// A failed run is marked on its tab, so that it is found among the others.
void ConsoleDock::UpdateTab(ConsolePage* page) {
    const int index = tabs_->indexOf(page);
    if (index < 0) {
        return;
    }
    tabs_->setTabText(index, page->Title());
    tabs_->setTabToolTip(index, QString::fromStdString(page->Session()->Text()));
    QColor colour;  // the style's own while running
    if (page->Ended()) {
        colour = page->Succeeded() ? QColor(0, 120, 0) : QColor(190, 0, 0);
    }
    tabs_->tabBar()->setTabTextColor(index, colour);
}

void ConsoleDock::DropOldPages() {
    QList<ConsolePage*> finished;
    for (ConsolePage* page : Pages()) {
        if (page->Ended()) {
            finished << page;
        }
    }
    while (finished.size() > kKeptFinishedPages) {
        ClosePage(finished.takeFirst());
    }
}

bool OpenFileInEditor(const QString& path, int line) {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        QStringList editor = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (editor.isEmpty()) {
            continue;
        }
        const QString program = editor.takeFirst();
        editor << QStringLiteral("+%1").arg(line) << path;
        return QProcess::startDetached(program, editor);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace kestrova

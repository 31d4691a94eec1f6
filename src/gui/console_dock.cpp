#include "gui/console_dock.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

#include "core/prompts.h"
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
    openFile_ = [](const QString& path, int line) {
        if (const QString why = OpenFileInEditor(path, line); !why.isEmpty()) {
            ShowWarning("Can not open " + path.toStdString() + ": " + why.toStdString());
        }
    };
    connect(tabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { ClosePage(qobject_cast<ConsolePage*>(tabs_->widget(index))); });
}

ConsolePage* ConsoleDock::AddPage(std::shared_ptr<CommandSession> session) {
    DropOldPages();
    auto* page = new ConsolePage(std::move(session), tabs_);
    made_ << page;
    if (askSave_) {
        page->SetSaveQuestion(askSave_);
    }
    const int index = tabs_->addTab(page, page->Title());
    tabs_->setCurrentIndex(index);
    connect(page, &ConsolePage::titleChanged, this, [this, page] { UpdateTab(page); });
    connect(page, &ConsolePage::fileRequested, this,
            [this](const QString& path, int line) { openFile_(path, line); });
    connect(page, &ConsolePage::fileNotFound, this, &ConsoleDock::notice);
    UpdateTab(page);
    show();
    raise();
    page->setFocus();
    return page;
}

QList<ConsolePage*> ConsoleDock::Pages() const {
    QList<ConsolePage*> pages;
    for (const QPointer<ConsolePage>& page : made_) {
        if (page != nullptr && tabs_->indexOf(page) >= 0) {
            pages << page.data();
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
    made_.removeAll(page);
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

QString OpenFileInEditor(const QString& path, int line) {
    QStringList editor = QProcess::splitCommand(qEnvironmentVariable("VISUAL"));
    if (!editor.isEmpty()) {
        const QString program = editor.takeFirst();
        editor << QStringLiteral("+%1").arg(line) << path;
        return QProcess::startDetached(program, editor)
                   ? QString()
                   : QObject::tr("the editor %1 that VISUAL names could not be started")
                         .arg(program);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path))
               ? QString()
               : QObject::tr("no application for it could be started (set VISUAL to an editor)");
}

}  // namespace kestrova

#include "gui/user_guide.h"

#include <QDialog>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

// The guide is a resource of the GUI's library, which a static link drops unless asked for.
static void LoadGuideResource() { Q_INIT_RESOURCE(kestrova); }

namespace kestrova {

namespace {

const QString kGuideName = QStringLiteral("userGuide");

QString GuideText() {
    LoadGuideResource();
    QFile guide(QStringLiteral(":/guide/user-guide.md"));
    if (!guide.open(QIODevice::ReadOnly)) {
        return QStringLiteral("The user guide is missing from this build of Kestrova.");
    }
    return QString::fromUtf8(guide.readAll());
}

}  // namespace

QWidget* ShowUserGuide(QWidget* parent) {
    auto* window = parent->findChild<QDialog*>(kGuideName, Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new QDialog(parent);
        window->setObjectName(kGuideName);
        window->setWindowTitle(QObject::tr("Kestrova user guide"));
        auto* text = new QTextBrowser(window);
        text->setObjectName(QStringLiteral("guideText"));
        text->setOpenExternalLinks(true);
        text->setMarkdown(GuideText());
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        const QFontMetrics metrics(text->font());
        window->resize(metrics.horizontalAdvance(QString(90, u'n')), metrics.lineSpacing() * 40);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace kestrova

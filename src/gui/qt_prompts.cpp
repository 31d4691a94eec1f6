#include "gui/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace kestrova {
namespace {

const QString kCaption = QStringLiteral("Kestrova2");

QWidget* Owner() { return QApplication::activeWindow(); }

}  // namespace

void QtPrompts::OnGuiThread(const std::function<void()>& show) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        show();
        return;
    }
    QMetaObject::invokeMethod(application, show, Qt::BlockingQueuedConnection);
}

void QtPrompts::Message(const std::string& text) {
    OnGuiThread([&] { QMessageBox::information(Owner(), kCaption, QString::fromStdString(text)); });
}

void QtPrompts::Error(const std::string& text) {
    OnGuiThread([&] { QMessageBox::critical(Owner(), kCaption, QString::fromStdString(text)); });
}

// No is the default: a question whose Yes discards or replaces something must not be answered
// by a stray Return.
bool QtPrompts::AskYesNo(const std::string& text) {
    bool yes = false;
    OnGuiThread([&] {
        yes = QMessageBox::question(Owner(), kCaption, QString::fromStdString(text),
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    });
    return yes;
}

}  // namespace kestrova

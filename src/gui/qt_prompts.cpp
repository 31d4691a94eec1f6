#include "gui/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace kestrova {
namespace {

const QString kCaption = QStringLiteral("Kestrova2");

QWidget* Owner() { return QApplication::activeWindow(); }

struct Gathered {
    int depth = 0;
    int gravest = 0;  // the Kind, as a number
    std::vector<std::string> texts;
};

thread_local Gathered gathered;

std::atomic<bool> quitting{false};

bool OnGuiThreadNow() {
    QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

}  // namespace

QtPrompts::QtPrompts() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, [] { quitting = true; });
    }
}

void QtPrompts::OnGuiThread(const std::function<void()>& show) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        show();
        return;
    }
    QMetaObject::invokeMethod(application, show, Qt::BlockingQueuedConnection);
}

void QtPrompts::Box(Kind kind, const std::string& text) {
    if (quitting && !OnGuiThreadNow()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    OnGuiThread([&] {
        const QString shown = QString::fromStdString(text);
        switch (kind) {
            case Kind::kMessage:
                QMessageBox::information(Owner(), kCaption, shown);
                break;
            case Kind::kWarning:
                QMessageBox::warning(Owner(), kCaption, shown);
                break;
            case Kind::kError:
                QMessageBox::critical(Owner(), kCaption, shown);
                break;
        }
    });
}

// What was gathered, as one box; a text said twice in a row is said once.
void QtPrompts::Flush() {
    if (gathered.texts.empty()) {
        return;
    }
    std::string text;
    for (const std::string& piece : gathered.texts) {
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        text += piece;
    }
    const Kind kind = static_cast<Kind>(gathered.gravest);
    gathered.texts.clear();
    gathered.gravest = 0;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    Box(kind, text);
}

void QtPrompts::Show(Kind kind, const std::string& text) {
    if (gathered.depth == 0) {
        Box(kind, text);
        return;
    }
    if (gathered.texts.empty() || gathered.texts.back() != text) {
        gathered.texts.push_back(text);
    }
    gathered.gravest = std::max(gathered.gravest, static_cast<int>(kind));
}

void QtPrompts::Message(const std::string& text) { Show(Kind::kMessage, text); }
void QtPrompts::Warning(const std::string& text) { Show(Kind::kWarning, text); }
void QtPrompts::Error(const std::string& text) { Show(Kind::kError, text); }

// No is the default: a question whose Yes discards or replaces something must not be answered
// by a stray Return.
bool QtPrompts::AskYesNo(const std::string& text) {
    Flush();
    if (quitting && !OnGuiThreadNow()) {
        std::fprintf(stderr, "%s [answered No]\n", text.c_str());
        return false;
    }
    bool yes = false;
    OnGuiThread([&] {
        yes = QMessageBox::question(Owner(), kCaption, QString::fromStdString(text),
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    });
    return yes;
}

QtPrompts::Batch::Batch() : prompts_(dynamic_cast<QtPrompts*>(&CurrentPrompts())) {
    if (prompts_ != nullptr) {
        ++gathered.depth;
    }
}

QtPrompts::Pause::Pause()
    : depth_(gathered.depth), gravest_(gathered.gravest), texts_(std::move(gathered.texts)) {
    gathered = Gathered{};
}

// What was said meanwhile went out already: with nothing gathered, a prompt shows at once and a
// batch opened meanwhile flushes at its own end.
QtPrompts::Pause::~Pause() {
    gathered.depth = depth_;
    gathered.gravest = gravest_;
    gathered.texts = std::move(texts_);
}

QtPrompts::Batch::~Batch() {
    if (prompts_ != nullptr && --gathered.depth == 0) {
        Flush();
    }
}

}  // namespace kestrova

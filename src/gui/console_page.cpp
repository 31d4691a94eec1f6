#include "gui/console_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>
#include <cerrno>
#include <filesystem>

#include "core/prompts.h"
#include "flow/tool_output.h"
#include "gui/tool_output_highlighter.h"

namespace kestrova {

namespace {

// Reads per notification, so that a tool that writes without pause cannot starve the window.
constexpr int kReadsPerWakeUp = 16;
constexpr int kKeptLines = 20000;

}  // namespace

// What a terminal sends for a key, as the tty layer of a Linux console expects it (DEL erases).
QByteArray ConsolePage::KeyBytes(const QKeyEvent& key) {
    // Alt with a letter opens a menu: the window's, never the tool's.
    if (key.modifiers().testFlag(Qt::AltModifier)) {
        return {};
    }
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "\r";
        case Qt::Key_Backspace:
            return "\x7f";
        case Qt::Key_Tab:
            return "\t";
        case Qt::Key_Escape:
            return "\x1b";
        case Qt::Key_Up:
            return "\x1b[A";
        case Qt::Key_Down:
            return "\x1b[B";
        case Qt::Key_Right:
            return "\x1b[C";
        case Qt::Key_Left:
            return "\x1b[D";
        case Qt::Key_Home:
            return "\x1b[H";
        case Qt::Key_End:
            return "\x1b[F";
        case Qt::Key_Delete:
            return "\x1b[3~";
        default:
            break;
    }
    if (key.key() == Qt::Key_C && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return {};
    }
    // Some platforms give no text with Ctrl held; Ctrl+C must still interrupt the tool.
    if (key.text().isEmpty() && key.modifiers().testFlag(Qt::ControlModifier) &&
        key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        return QByteArray(1, static_cast<char>(key.key() - Qt::Key_A + 1));
    }
    return key.text().toUtf8();
}

ConsolePage::ConsolePage(std::shared_ptr<CommandSession> session, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), view_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("consolePage"));
    view_->setObjectName(QStringLiteral("consoleText"));
    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    view_->setMaximumBlockCount(kKeptLines);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setToolTip(
        tr("What the tool writes; keys typed here go to it. Double-click a line "
           "that names a file and a line to open the file."));
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    new ToolOutputHighlighter(view_->document());

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("consoleTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    stop_ = tools->addAction(tr("Stop"), this, &ConsolePage::Stop);
    stop_->setObjectName(QStringLiteral("stop"));
    stop_->setToolTip(tr("End the tool, as closing its console does"));
    QAction* copy = tools->addAction(tr("Copy"), this, &ConsolePage::CopyText);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setToolTip(tr("Copy the selection, or all the text (Ctrl+Shift+C)"));
    QAction* save = tools->addAction(tr("Save Log..."), this, &ConsolePage::OnSaveLog);
    save->setObjectName(QStringLiteral("saveLog"));
    save->setToolTip(tr("Write the text to a file"));
    QAction* clear = tools->addAction(tr("Clear"), this, &ConsolePage::ClearText);
    clear->setObjectName(QStringLiteral("clear"));
    clear->setToolTip(tr("Clear the text shown; the tool goes on"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(view_);
    setFocusProxy(view_);
    askSave_ = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, tr("Save Log"), proposed,
                                            tr("Text files (*.txt *.log);;All Files (*)"));
    };

    // Typed keys must never block the window behind a tool that does not read them.
    const int terminal = session_->Terminal();
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    reader_ = new QSocketNotifier(terminal, QSocketNotifier::Read, this);
    writer_ = new QSocketNotifier(terminal, QSocketNotifier::Write, this);
    writer_->setEnabled(false);
    connect(reader_, &QSocketNotifier::activated, this, &ConsolePage::ReadTerminal);
    connect(writer_, &QSocketNotifier::activated, this, &ConsolePage::WritePending);
}

ConsolePage::~ConsolePage() = default;

QString ConsolePage::Title() const { return TitleFor(*session_, ended_, exitCode_); }

// Stopped only when the hang-up came while the tool still ran: one that had failed on its own
// just before a Stop failed.
QString ConsolePage::TitleFor(const CommandSession& session, bool ended, int exitCode) {
    const QString name =
        QString::fromStdString(session.Step().empty() ? session.Text() : session.Step());
    if (!ended) {
        return tr("%1 \u2014 running").arg(name);
    }
    if (exitCode == 0) {
        return tr("%1 \u2014 succeeded").arg(name);
    }
    if (session.TimedOut()) {
        return tr("%1 \u2014 stopped at its time limit").arg(name);
    }
    if (session.StoppedByUser()) {
        return tr("%1 \u2014 stopped").arg(name);
    }
    return tr("%1 \u2014 failed (exit code %2)").arg(name).arg(exitCode);
}

void ConsolePage::MarkEnded(int exitCode) {
    if (ended_) {
        return;
    }
    ended_ = true;
    exitCode_ = exitCode;
    pending_.clear();
    writer_->setEnabled(false);
    stop_->setEnabled(false);
    if (reader_->isEnabled()) {
        ReadTerminal();
    }
    emit titleChanged();
}

void ConsolePage::Stop() {
    if (ended_) {
        return;
    }
    session_->HangUp();
}

void ConsolePage::CopyText() {
    const QString selected = view_->textCursor().selectedText();
    // A selection's line breaks come as paragraph separators.
    QApplication::clipboard()->setText(
        selected.isEmpty() ? Text() : QString(selected).replace(QChar::ParagraphSeparator, u'\n'));
}

void ConsolePage::ClearText() { view_->clear(); }

QString ConsolePage::SaveLog(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    QByteArray bytes = Text().toUtf8();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) {
        bytes += '\n';
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    return file.commit() ? QString() : file.errorString();
}

void ConsolePage::OnSaveLog() {
    const QString step =
        QString::fromStdString(session_->Step().empty() ? "tool" : session_->Step());
    const QString proposed =
        QDir(QString::fromStdString(session_->WorkingDirectory()))
            .filePath(step.toLower().replace(u' ', u'_') + QStringLiteral(".log"));
    const QString path = askSave_(proposed);
    if (path.isEmpty()) {
        return;
    }
    const QString error = SaveLog(path);
    if (!error.isEmpty()) {
        ShowWarning("Can not save the console's text to " + path.toStdString() + ": " +
                    error.toStdString());
    }
}

bool ConsolePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        OpenFileOfLine(view_->cursorForPosition(mouse->position().toPoint()).blockNumber());
        return false;
    }
    if (watched != view_ ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the tool takes is the tool's, not the window's shortcut (Ctrl+Z, Ctrl+Q...).
    if (event->type() == QEvent::ShortcutOverride) {
        if (!ended_ && !KeyBytes(*key).isEmpty()) {
            key->accept();
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_C && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        CopyText();
        return true;
    }
    const QByteArray bytes = KeyBytes(*key);
    if (bytes.isEmpty()) {
        return false;  // page keys and the like still scroll the view; Alt goes to the menus
    }
    Type(bytes);
    return true;
}

void ConsolePage::OpenFileOfLine(int blockNumber) {
    const QTextBlock block = view_->document()->findBlockByNumber(blockNumber);
    const std::optional<FileReference> reference = FindFileReference(block.text().toStdString());
    if (!reference) {
        return;
    }
    const LocatedFile located = LocateNamedFile(session_->WorkingDirectory(), reference->path);
    const QString named = QString::fromStdString(reference->path);
    if (located.path) {
        emit fileRequested(QString::fromStdString(located.path->string()), reference->line);
    } else if (located.ambiguous) {
        emit fileNotFound(tr("Several files where the tool ran end in %1").arg(named));
    } else {
        emit fileNotFound(tr("No file %1 where the tool ran").arg(named));
    }
}

void ConsolePage::ReadTerminal() {
    QByteArray got;
    char buffer[4096];
    for (int reads = 0; reads < kReadsPerWakeUp; ++reads) {
        const ssize_t count = ::read(session_->Terminal(), buffer, sizeof buffer);
        if (count > 0) {
            got.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // EIO: every holder of the tool's side has closed it, nothing more can come.
        if (count == 0 || errno != EAGAIN) {
            reader_->setEnabled(false);
        }
        break;
    }
    if (!got.isEmpty()) {
        text_.Feed(got);
        Show(text_.TakeFinishedLines());
    }
}

// Only the last line can change, so it is replaced together with what follows it.
void ConsolePage::Show(const QStringList& finished) {
    QScrollBar* bar = view_->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    QString replacement = finished.join(u'\n');
    if (!finished.isEmpty()) {
        replacement += u'\n';
    }
    replacement += text_.CurrentLine();
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    if (following) {
        bar->setValue(bar->maximum());
    }
}

void ConsolePage::Type(const QByteArray& keys) {
    if (ended_) {
        return;
    }
    pending_ += keys;
    WritePending();
}

void ConsolePage::WritePending() {
    while (!pending_.isEmpty()) {
        const ssize_t put = ::write(session_->Terminal(), pending_.constData(), pending_.size());
        if (put > 0) {
            pending_.remove(0, put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && errno == EAGAIN) {
            break;
        } else {
            pending_.clear();  // the tool's side is gone
        }
    }
    writer_->setEnabled(!pending_.isEmpty());
}

}  // namespace kestrova

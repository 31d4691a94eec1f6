#include "gui/console_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cerrno>

namespace kestrova {

namespace {

constexpr QChar kEscape = u'\x1b';
constexpr int kTabWidth = 8;
// Enough for any sequence a tool sends us; a longer one is garbage and is not kept growing.
constexpr qsizetype kMaxParameters = 64;
// Reads per notification, so that a tool that writes without pause cannot starve the window.
constexpr int kReadsPerWakeUp = 16;
constexpr int kKeptLines = 20000;

// The first numeric parameter of a control sequence, or the fallback when there is none.
int FirstParameter(const QString& parameters, int fallback) {
    bool ok = false;
    const int value = parameters.section(u';', 0, 0).toInt(&ok);
    return ok ? value : fallback;
}

// What a terminal sends for a key, as the tty layer of a Linux console expects it (DEL erases).
QByteArray KeyBytes(const QKeyEvent& key) {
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
    // Some platforms give no text with Ctrl held; Ctrl+C must still interrupt the tool.
    if (key.text().isEmpty() && key.modifiers().testFlag(Qt::ControlModifier) &&
        key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        return QByteArray(1, static_cast<char>(key.key() - Qt::Key_A + 1));
    }
    return key.text().toUtf8();
}

}  // namespace

void TerminalText::Feed(const QByteArray& bytes) {
    const QString decoded = decoder_(bytes);
    for (const QChar c : decoded) {
        switch (state_) {
            case State::kText:
                if (c == kEscape) {
                    state_ = State::kEscape;
                } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                    Control(c);
                } else {
                    Put(c);
                }
                break;
            case State::kEscape:
                if (c == u'[') {
                    state_ = State::kCsi;
                    parameters_.clear();
                } else if (c == u']') {
                    state_ = State::kOsc;
                } else if (c.unicode() < 0x20 || c.unicode() > 0x2f) {
                    state_ = State::kText;  // intermediates (ESC ( B) keep the sequence going
                }
                break;
            case State::kCsi:
                if (c.unicode() >= 0x40 && c.unicode() <= 0x7e) {
                    EndSequence(c);
                    state_ = State::kText;
                } else if (parameters_.size() < kMaxParameters) {
                    parameters_ += c;
                }
                break;
            case State::kOsc:  // window titles and the like, up to BEL or ST
                if (c == u'\a') {
                    state_ = State::kText;
                } else if (c == kEscape) {
                    state_ = State::kOscEscape;
                }
                break;
            case State::kOscEscape:
                state_ = State::kText;
                break;
        }
    }
}

QStringList TerminalText::TakeFinishedLines() {
    QStringList lines;
    lines.swap(finished_);
    return lines;
}

void TerminalText::Put(QChar c) {
    if (column_ < line_.size()) {
        line_[column_] = c;
    } else {
        line_ += QString(column_ - line_.size(), u' ');
        line_ += c;
    }
    ++column_;
}

void TerminalText::Control(QChar c) {
    switch (c.unicode()) {
        case u'\n':
            finished_ << line_;
            line_.clear();
            column_ = 0;
            break;
        case u'\r':
            column_ = 0;
            break;
        case u'\b':
            column_ = column_ > 0 ? column_ - 1 : 0;
            break;
        case u'\t':
            column_ = (column_ / kTabWidth + 1) * kTabWidth;
            break;
        default:
            break;  // bell and the rest: nothing to show
    }
}

void TerminalText::EndSequence(QChar final) {
    switch (final.unicode()) {
        case u'K':  // erase in line: to the end, from the start, whole
            switch (FirstParameter(parameters_, 0)) {
                case 0:
                    line_.truncate(column_);
                    break;
                case 1:
                    line_.replace(0, qMin(column_ + 1, line_.size()),
                                  QString(qMin(column_ + 1, line_.size()), u' '));
                    break;
                case 2:
                    line_.clear();
                    break;
                default:
                    break;
            }
            break;
        case u'C':
            column_ += qMax(1, FirstParameter(parameters_, 1));
            break;
        case u'D':
            column_ = qMax<qsizetype>(0, column_ - qMax(1, FirstParameter(parameters_, 1)));
            break;
        case u'G':
            column_ = qMax(1, FirstParameter(parameters_, 1)) - 1;
            break;
        default:
            break;  // colours, modes, cursor moves between lines: dropped
    }
}

ConsoleWindow::ConsoleWindow(std::shared_ptr<CommandSession> session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(std::move(session)), view_(new QPlainTextEdit(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A console left open for reading must not keep the program alive after the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString::fromStdString(session_->Text()));

    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    view_->setMaximumBlockCount(kKeptLines);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    const QFontMetrics metrics(view_->font());
    resize(metrics.horizontalAdvance(QString(80, u'M')) + 40, metrics.lineSpacing() * 24 + 20);
    setFocusProxy(view_);

    // Typed keys must never block the window behind a tool that does not read them.
    const int terminal = session_->Terminal();
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    reader_ = new QSocketNotifier(terminal, QSocketNotifier::Read, this);
    writer_ = new QSocketNotifier(terminal, QSocketNotifier::Write, this);
    writer_->setEnabled(false);
    connect(reader_, &QSocketNotifier::activated, this, &ConsoleWindow::ReadTerminal);
    connect(writer_, &QSocketNotifier::activated, this, &ConsoleWindow::WritePending);
}

ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::MarkEnded(int exitCode) {
    if (ended_) {
        return;
    }
    ended_ = true;
    pending_.clear();
    writer_->setEnabled(false);
    if (reader_->isEnabled()) {
        ReadTerminal();
    }
    setWindowTitle(
        tr("%1 [ended with code %2]").arg(QString::fromStdString(session_->Text())).arg(exitCode));
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (!ended_) {
        session_->HangUp();
    }
    event->accept();
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+C belongs to the tool, so copying takes Shift as in other terminals.
    if (key->key() == Qt::Key_C && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        view_->copy();
        return true;
    }
    const QByteArray bytes = KeyBytes(*key);
    if (bytes.isEmpty()) {
        return false;  // page keys and the like still scroll the view
    }
    Type(bytes);
    return true;
}

void ConsoleWindow::ReadTerminal() {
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
void ConsoleWindow::Show(const QStringList& finished) {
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

void ConsoleWindow::Type(const QByteArray& keys) {
    if (ended_) {
        return;
    }
    pending_ += keys;
    WritePending();
}

void ConsoleWindow::WritePending() {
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

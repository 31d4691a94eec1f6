// A window per external tool, showing the tool's pseudo-terminal: what the tool writes appears as
// it comes, keys typed go to the tool, closing the window hangs the tool up. Once the tool has
// ended the window says so in its title and stays open for reading.
//
// Not a terminal emulator: the tools we run write lines, progress counters and the odd colour, so
// the text is kept as lines where only the last one can change (\r, \b, erase to end of line) and
// every other escape sequence is dropped.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "flow/command_session.h"

class QSocketNotifier;

namespace kestrova {

// The text a terminal shows for the bytes fed in, as finished lines and the line being written.
class TerminalText {
  public:
    void Feed(const QByteArray& bytes);
    // The lines finished since the last call, in order.
    QStringList TakeFinishedLines();
    const QString& CurrentLine() const { return line_; }

  private:
    void Put(QChar c);
    void Control(QChar c);
    void EndSequence(QChar final);

    enum class State { kText, kEscape, kCsi, kOsc, kOscEscape };
    QStringDecoder decoder_{QStringDecoder::Utf8};
    State state_ = State::kText;
    QString parameters_;  // of the control sequence being read
    QStringList finished_;
    QString line_;
    qsizetype column_ = 0;
};

class ConsoleWindow : public QWidget {
    Q_OBJECT

  public:
    // Starts reading the terminal at once; deletes itself when closed.
    explicit ConsoleWindow(std::shared_ptr<CommandSession> session, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    const std::shared_ptr<CommandSession>& Session() const { return session_; }
    // The tool has ended and been reaped; the window keeps showing what is left to read.
    void MarkEnded(int exitCode);
    bool Ended() const { return ended_; }
    QString Text() const { return view_->toPlainText(); }
    QPlainTextEdit* View() const { return view_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ReadTerminal();
    void Show(const QStringList& finished);
    void Type(const QByteArray& keys);
    void WritePending();

    std::shared_ptr<CommandSession> session_;
    QPlainTextEdit* view_;
    QSocketNotifier* reader_;
    QSocketNotifier* writer_;
    TerminalText text_;
    QByteArray pending_;  // typed ahead of what the terminal would take
    bool ended_ = false;
};

}  // namespace kestrova

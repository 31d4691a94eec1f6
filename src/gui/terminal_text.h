// The text a terminal shows for what a tool writes. Not a terminal emulator: the tools we run
// write lines, progress counters and the odd colour, so the text is kept as lines where only the
// last one can change (\r, \b, erase to end of line) and every other escape sequence is dropped.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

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

}  // namespace kestrova

#include "gui/terminal_text.h"

namespace kestrova {

namespace {

constexpr QChar kEscape = u'\x1b';
constexpr int kTabWidth = 8;
// Enough for any sequence a tool sends us; a longer one is garbage and is not kept growing.
constexpr qsizetype kMaxParameters = 64;
// No terminal is wider: a cursor moved beyond is noise, and must not make the line that long.
constexpr qsizetype kMaxColumn = 4096;

// The first numeric parameter of a control sequence, or the fallback when there is none.
int FirstParameter(const QString& parameters, int fallback) {
    bool ok = false;
    const int value = parameters.section(u';', 0, 0).toInt(&ok);
    return ok ? value : fallback;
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
            column_ = qMin(kMaxColumn, (column_ / kTabWidth + 1) * kTabWidth);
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
            column_ = qMin(kMaxColumn,
                           column_ + qBound(1, FirstParameter(parameters_, 1), int(kMaxColumn)));
            break;
        case u'D':
            column_ = qMax<qsizetype>(0, column_ - qMax(1, FirstParameter(parameters_, 1)));
            break;
        case u'G':
            column_ = qBound(1, FirstParameter(parameters_, 1), int(kMaxColumn)) - 1;
            break;
        default:
            break;  // colours, modes, cursor moves between lines: dropped
    }
}

}  // namespace kestrova

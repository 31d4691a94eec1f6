// One tool's console, a tab of the console dock: the tool's pseudo-terminal as it writes (errors
// and warnings highlighted), keys typed going to the tool, and Stop, Copy, Save Log... and Clear.
// Stopping, like closing the tab, hangs the tool up. Once the tool has ended the page says how
// in its title and stays for reading.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "flow/command_session.h"
#include "gui/terminal_text.h"

class QAction;
class QKeyEvent;
class QSocketNotifier;

namespace kestrova {

class ConsolePage : public QWidget {
    Q_OBJECT

  public:
    // Starts reading the terminal at once.
    explicit ConsolePage(std::shared_ptr<CommandSession> session, QWidget* parent = nullptr);
    ~ConsolePage() override;

    const std::shared_ptr<CommandSession>& Session() const { return session_; }
    // The tool has ended and been reaped; the page keeps showing what is left to read.
    void MarkEnded(int exitCode);
    bool Ended() const { return ended_; }
    bool Succeeded() const { return ended_ && exitCode_ == 0; }
    // «Synthesis — running», «Synthesis — failed (exit code 2)»: the step, or the command's text.
    QString Title() const;
    // The same for a tool whose page is gone, or not there yet.
    static QString TitleFor(const CommandSession& session, bool ended, int exitCode);
    QString Text() const { return view_->toPlainText(); }
    QPlainTextEdit* View() const { return view_; }
    QAction* StopAction() const { return stop_; }

    // Hangs the tool up, as closing its console does; nothing once it has ended.
    void Stop();
    // The selection, or the whole text when nothing is selected.
    void CopyText();
    void ClearText();
    // The text as shown, written whole to the file; the error's words, or empty when written.
    QString SaveLog(const QString& path) const;

    // How Save Log... picks its file: a file dialog unless replaced. Empty means cancelled.
    using SaveQuestion = std::function<QString(const QString& proposed)>;
    void SetSaveQuestion(SaveQuestion question) { askSave_ = std::move(question); }

    // The bytes a key sends to the tool; none for the keys that belong to the window (the menus'
    // Alt keys, the copy with Ctrl+Shift+C, scrolling).
    static QByteArray KeyBytes(const QKeyEvent& key);

  signals:
    void titleChanged();
    // A line that names a file and a line was double-clicked; the path is absolute.
    void fileRequested(const QString& path, int line);
    // A line named a file that is neither where the tool ran nor, once, below it; why, in words.
    void fileNotFound(const QString& why);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ReadTerminal();
    void Show(const QStringList& finished);
    void Type(const QByteArray& keys);
    void WritePending();
    void OpenFileOfLine(int blockNumber);
    void OnSaveLog();

    std::shared_ptr<CommandSession> session_;
    QPlainTextEdit* view_;
    QAction* stop_ = nullptr;
    QSocketNotifier* reader_;
    QSocketNotifier* writer_;
    TerminalText text_;
    QByteArray pending_;  // typed ahead of what the terminal would take
    SaveQuestion askSave_;
    bool ended_ = false;
    int exitCode_ = 0;
};

}  // namespace kestrova

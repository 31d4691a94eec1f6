// A tool's console window: the tool's output in it, keys typed in it going to the tool, closing it
// ending the tool; in both the waiting and the background mode of the runner.
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "gui_test_main.h"
#include "core/prompts.h"
#include "flow/run_command.h"
#include "gui/console_window.h"
#include "gui/gui_console.h"

namespace kestrova {

namespace {

// Only a guard against a hanging test: nothing here takes more than a fraction of it.
constexpr int kGuardMs = 20000;

// Keeps the order of the entries, so a test can compare the reports with a plain list.
std::vector<std::string> Texts(const RecordingPrompts& prompts) {
    std::vector<std::string> texts;
    for (const RecordingPrompts::Entry& entry : prompts.Entries()) {
        texts.push_back(entry.text);
    }
    return texts;
}

}  // namespace

// The tests share one console and one prompt recorder, installed for the whole run. Each test
// therefore relies on cleanup() to leave no window, no running tool and no recorded prompt behind.
class ConsoleWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        SetPrompts(&prompts_);
        SetCommandConsole(&console_);
    }

    // Takes the pointers back while the members they point to still exist.
    void cleanupTestCase() {
        SetCommandConsole(nullptr);
        SetPrompts(nullptr);
    }

    // Runs after each test, also a failed one. Closing a window ends its tool, which may itself be
    // reported, so the prompts are cleared last; otherwise that report would count against the
    // next test.
    void cleanup() {
        for (ConsoleWindow* window : console_.Windows()) {
            window->close();
        }
        // The QTRY macros keep the event loop turning while they poll.
        QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), kGuardMs);
        WaitForBackgroundCommand();
        QTRY_VERIFY(console_.Windows().isEmpty());
        prompts_.Clear();
    }

    void terminal_text_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");  // the last one still being written
        QTest::newRow("terminal line ends")
            << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
        QTest::newRow("carriage return overwrites")
            << QByteArray("50%\r100%") << QStringList{"100%"};
        // The cursor goes from column 3 back to 1, X replaces b, and c stays because moving back
        // erases nothing.
        QTest::newRow("backspace moves back") << QByteArray("abc\b\bX") << QStringList{"aXc"};
        QTest::newRow("colours dropped")
            << QByteArray("\x1b[1;31mred\x1b[0m done") << QStringList{"red done"};
        // Without the erase, the five letters of short would leave the tail of the old line:
        // shorttext.
        QTest::newRow("erase to end of line")
            << QByteArray("long text\r\x1b[Kshort") << QStringList{"short"};
        QTest::newRow("window title dropped")
            << QByteArray("\x1b]0;title\ais") << QStringList{"is"};
        // Stops are eight columns apart: a fills column 0, so seven spaces follow.
        QTest::newRow("tab to the next stop") << QByteArray("a\tb") << QStringList{"a       b"};
        QTest::newRow("character set choice dropped") << QByteArray("\x1b(Bx") << QStringList{"x"};
        QTest::newRow("UTF-8 split across reads")
            << QByteArray("caf\xc3\xa9") << QStringList{"caf\u00e9"};
    }

    // Feeding single bytes splits each escape sequence, line end and two-byte character, so
    // TerminalText has to carry its state from one call to the next.
    void terminal_text() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TerminalText text;
        // Byte by byte, as the worst a terminal read can cut it.
        for (char byte : bytes) {
            text.Feed(QByteArray(1, byte));
        }
        // The unfinished line is added last: for the first row, one comes from the finished lines
        // and two from the current one.
        QStringList shown = text.TakeFinishedLines();
        shown << text.CurrentLine();
        QCOMPARE(shown, lines);
    }

    void output_is_shown() {
        QCOMPARE(RunCommand({"bash", "-c", "echo hello"}, 0), 1);
        QTRY_COMPARE_WITH_TIMEOUT(console_.Windows().size(), 1, kGuardMs);
        ConsoleWindow* window = console_.Windows().front();
        QTRY_VERIFY_WITH_TIMEOUT(window->Ended(), kGuardMs);
        QTRY_COMPARE_WITH_TIMEOUT(window->Text(), QString("hello\n"), kGuardMs);
        // The title joins the arguments with plain spaces, without quotes, and gains the exit code
        // once the tool has ended.
        QCOMPARE(window->windowTitle(), QString("bash -c echo hello [ended with code 0]"));
        QTRY_VERIFY(window->isVisible());  // kept open for reading
    }

    // Crosses the two modes with the two user actions; success depends on the action alone.
    void keys_and_closing_data() {
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("close");  // else types "abc" and Return
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("waiting: typed keys reach the tool") << 1 << false << true;
        QTest::newRow("waiting: closing ends the tool") << 1 << true << false;
        QTest::newRow("background: typed keys reach the tool") << 0 << false << true;
        QTest::newRow("background: closing ends the tool") << 0 << true << false;
    }

    // The caller may be held inside RunCommand, so the user's part is played from a timer.
    void keys_and_closing() {
        QFETCH(int, wait);
        QFETCH(bool, close);
        QFETCH(bool, succeeds);
        // The script's exit code is that of its last test: 0 if the line read is abc, else 1. The
        // word ready shows that the tool has started.
        const std::vector<std::string> command = {"bash", "-c",
                                                  "echo ready; read line; [ \"$line\" = abc ]"};
        QTimer user;
        user.setInterval(20);
        // Each tick does nothing until ready is shown. The timer is declared after the locals
        // captured by reference, so it is destroyed before them.
        connect(&user, &QTimer::timeout, this, [&] {
            const QList<ConsoleWindow*> windows = console_.Windows();
            if (windows.isEmpty() || !windows.front()->Text().contains("ready")) {
                return;
            }
            // Stopped before acting, so that the user's part is played only once.
            user.stop();
            if (close) {
                windows.front()->close();
            } else {
                QTest::keyClicks(windows.front()->View(), "abc");
                QTest::keyClick(windows.front()->View(), Qt::Key_Return);
            }
        });
        user.start();
        // Frees a waiting RunCommand if the user's part never comes, so the test fails instead of
        // hanging. It captures only this, as it can fire after the locals are gone.
        QTimer::singleShot(kGuardMs, this, [this] {
            for (ConsoleWindow* window : console_.Windows()) {
                window->close();
            }
        });

        const int result = RunCommand(command, wait);
        QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), kGuardMs);
        WaitForBackgroundCommand();
        // Waiting mode returns the outcome, 1 or 0; background mode returns 1 even for a tool that
        // fails later.
        QCOMPARE(result, wait == 1 ? int(succeeds) : 1);
        QCOMPARE(LastExitCode() == 0, succeeds);
        const std::string text = CommandText(command);
        std::vector<std::string> reports;
        // A failure is reported in both modes, a success only in the background, where the caller
        // did not wait for it. The exit code is read back, as these rows do not fix its value.
        if (!succeeds) {
            reports = {"Command " + text + " aborted (exit code " +
                       std::to_string(LastExitCode()) + ")"};
        } else if (wait != 1) {
            reports = {text + " is finished: it succeeded"};
        }
        QCOMPARE(Texts(prompts_), reports);
        if (close) {
            QTRY_VERIFY(console_.Windows().isEmpty());
        } else {
            ConsoleWindow* window = console_.Windows().front();
            QTRY_VERIFY_WITH_TIMEOUT(window->Ended(), kGuardMs);
            QCOMPARE(window->Text(), QString("ready\nabc\n"));  // the terminal's echo
            // Holds for the waiting rows too: a window kept open after the end must not block the
            // others.
            QCOMPARE(window->windowModality(), Qt::NonModal);
        }
    }

    // As at the program's end: the tool goes, and its report comes before the console does.
    void destroying_the_console_hangs_up_a_running_tool() {
        {
            // The inner scope destroys this console while sleep is still running. The checks after
            // it do not poll, so the destructor itself must have seen the tool end and its report
            // made.
            QtCommandConsole console;
            SetCommandConsole(&console);
            QCOMPARE(RunCommand({"sleep", "30"}, 0), 1);
        }
        // Puts the shared console back at once, since the installed pointer must not outlive the
        // local one.
        SetCommandConsole(&console_);
        QVERIFY(!CommandRunning());
        QVERIFY(LastExitCode() != 0);
        // 129 is 128 plus 1, the number of the hangup signal.
        QCOMPARE(Texts(prompts_), std::vector<std::string>{"Command sleep 30 aborted (exit code 129)"});
    }

  private:
    RecordingPrompts prompts_;
    QtCommandConsole console_;
};

}  // namespace kestrova

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not a header.
KESTROVA_WIDGET_TEST_MAIN(kestrova::ConsoleWindowTest)

#include "console_window_test.moc"

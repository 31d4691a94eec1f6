// A tool's console page: the tool's output in it, keys typed in it going to the tool, stopping it
// or closing its tab ending the tool; in both the waiting and the background mode of the runner.
#include <stdlib.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <filesystem>

#include "core/prompts.h"
#include "flow/run_command.h"
#include "gui/console_dock.h"
#include "gui/console_page.h"
#include "gui/gui_console.h"
#include "gui_test_main.h"

namespace kestrova {

namespace {

// Only a guard against a hanging test: nothing here takes more than a fraction of it.
constexpr int kGuardMs = 20000;

std::vector<std::string> Texts(const RecordingPrompts& prompts) {
    std::vector<std::string> texts;
    for (const RecordingPrompts::Entry& entry : prompts.Entries()) {
        texts.push_back(entry.text);
    }
    return texts;
}

}  // namespace

class ConsoleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        SetPrompts(&prompts_);
        SetCommandConsole(&console_);
    }

    void cleanupTestCase() {
        SetCommandConsole(nullptr);
        SetPrompts(nullptr);
    }

    void cleanup() {
        for (ConsolePage* page : console_.Pages()) {
            console_.Dock()->ClosePage(page);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), kGuardMs);
        WaitForBackgroundCommand();
        QTRY_VERIFY(console_.Pages().isEmpty());
        prompts_.Clear();
    }

    void terminal_text_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");  // the last one still being written
        QTest::newRow("terminal line ends")
            << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
        QTest::newRow("carriage return overwrites")
            << QByteArray("50%\r100%") << QStringList{"100%"};
        QTest::newRow("backspace moves back") << QByteArray("abc\b\bX") << QStringList{"aXc"};
        QTest::newRow("colours dropped")
            << QByteArray("\x1b[1;31mred\x1b[0m done") << QStringList{"red done"};
        QTest::newRow("erase to end of line")
            << QByteArray("long text\r\x1b[Kshort") << QStringList{"short"};
        QTest::newRow("window title dropped")
            << QByteArray("\x1b]0;title\ais") << QStringList{"is"};
        QTest::newRow("tab to the next stop") << QByteArray("a\tb") << QStringList{"a       b"};
        QTest::newRow("character set choice dropped") << QByteArray("\x1b(Bx") << QStringList{"x"};
        // A cursor sent far beyond any terminal's width must not make the line that long.
        QTest::newRow("cursor moved absurdly far")
            << QByteArray("a\x1b[2147483647Cb") << QStringList{"a" + QString(4095, u' ') + "b"};
        QTest::newRow("UTF-8 split across reads")
            << QByteArray("caf\xc3\xa9") << QStringList{"caf\u00e9"};
    }

    void terminal_text() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TerminalText text;
        // Byte by byte, as the worst a terminal read can cut it.
        for (char byte : bytes) {
            text.Feed(QByteArray(1, byte));
        }
        QStringList shown = text.TakeFinishedLines();
        shown << text.CurrentLine();
        QCOMPARE(shown, lines);
    }

    void output_is_shown() {
        QCOMPARE(RunCommand({"bash", "-c", "echo hello"}, 0), 1);
        QTRY_COMPARE_WITH_TIMEOUT(console_.Pages().size(), 1, kGuardMs);
        ConsolePage* page = console_.Pages().front();
        QTRY_VERIFY_WITH_TIMEOUT(page->Ended(), kGuardMs);
        QTRY_COMPARE_WITH_TIMEOUT(page->Text(), QString("hello\n"), kGuardMs);
        QCOMPARE(page->Title(), QString("bash -c echo hello \u2014 succeeded"));
        QTRY_VERIFY(page->isVisible());  // kept for reading
    }

    void keys_and_closing_data() {
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("close");  // closes the tab, else types "abc" and Return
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
        const std::vector<std::string> command = {"bash", "-c",
                                                  "echo ready; read line; [ \"$line\" = abc ]"};
        QTimer user;
        OnceReady(user, [&](ConsolePage* page) {
            if (close) {
                console_.Dock()->ClosePage(page);
            } else {
                QTest::keyClicks(page->View(), "abc");
                QTest::keyClick(page->View(), Qt::Key_Return);
            }
        });
        QTimer::singleShot(kGuardMs, this, [this] {
            for (ConsolePage* page : console_.Pages()) {
                page->Stop();
            }
        });
        QSignalSpy holding(&console_, &QtCommandConsole::holdingChanged);

        const int result = RunCommand(command, wait);
        QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), kGuardMs);
        WaitForBackgroundCommand();
        QCOMPARE(result, wait == 1 ? int(succeeds) : 1);
        QCOMPARE(LastExitCode() == 0, succeeds);
        const std::string text = CommandText(command);
        std::vector<std::string> reports;
        if (!succeeds) {
            reports = {"Command " + text + " aborted (exit code " + std::to_string(LastExitCode()) +
                       ")"};
        } else if (wait != 1) {
            reports = {text + " is finished: it succeeded"};
        }
        QCOMPARE(Texts(prompts_), reports);
        if (close) {
            QTRY_VERIFY(console_.Pages().isEmpty());
        } else {
            ConsolePage* page = console_.Pages().front();
            QTRY_VERIFY_WITH_TIMEOUT(page->Ended(), kGuardMs);
            QCOMPARE(page->Text(), QString("ready\nabc\n"));  // the terminal's echo
        }
        // A waiting caller holds the window until its tool ends, and only then.
        QCOMPARE(holding.count(), wait == 1 ? 2 : 0);
        if (wait == 1) {
            QCOMPARE(holding.at(0).at(0).toBool(), true);
            QCOMPARE(holding.at(1).at(0).toBool(), false);
        }
    }

    // As at the program's end: the tool goes, and its report comes before the console does.
    void destroying_the_console_hangs_up_a_running_tool() {
        {
            QtCommandConsole console;
            SetCommandConsole(&console);
            QCOMPARE(RunCommand({"sleep", "30"}, 0), 1);
        }
        SetCommandConsole(&console_);
        QVERIFY(!CommandRunning());
        QVERIFY(LastExitCode() != 0);
        QCOMPARE(Texts(prompts_),
                 std::vector<std::string>{"Command sleep 30 aborted (exit code 129)"});
    }

    void tab_says_how_the_step_ended_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("succeeded") << "true"
                                   << "Synthesis \u2014 succeeded" << QColor(0, 120, 0);
        QTest::newRow("failed") << "exit 3"
                                << "Synthesis \u2014 failed (exit code 3)" << QColor(190, 0, 0);
    }

    void tab_says_how_the_step_ended() {
        QFETCH(QString, script);
        QFETCH(QString, title);
        QFETCH(QColor, colour);
        QCOMPARE(
            RunCommand(ToolCommand{{"bash", "-c", script.toStdString()}, "", "", "Synthesis"}, 0),
            1);
        QTRY_COMPARE_WITH_TIMEOUT(console_.Pages().size(), 1, kGuardMs);
        ConsolePage* page = console_.Pages().front();
        QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), kGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(page->Ended(), kGuardMs);
        QCOMPARE(page->Title(), title);
        QTabWidget* tabs = console_.Dock()->Tabs();
        QCOMPARE(tabs->tabText(tabs->indexOf(page)), title);
        QCOMPARE(tabs->tabBar()->tabTextColor(tabs->indexOf(page)), colour);
    }

    // Stop ends a tool that would run for a long time; the page says it was stopped.
    void stop_ends_the_tool() {
        QCOMPARE(RunCommand({"sleep", "30"}, 0), 1);
        QTRY_COMPARE_WITH_TIMEOUT(console_.Pages().size(), 1, kGuardMs);
        ConsolePage* page = console_.Pages().front();
        QVERIFY(page->StopAction()->isEnabled());
        QCOMPARE(page->Title(), QString("sleep 30 \u2014 running"));
        page->StopAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(page->Ended(), kGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(!CommandRunning(), kGuardMs);
        QCOMPARE(page->Title(), QString("sleep 30 \u2014 stopped"));
        QVERIFY(!page->StopAction()->isEnabled());
        QCOMPARE(Texts(prompts_),
                 std::vector<std::string>{"Command sleep 30 aborted (exit code 129)"});
    }

    // Copy takes everything when nothing is selected; Clear empties the page; Save Log writes the
    // text whole, and a file that cannot be written is an error that names it.
    void copy_clear_and_save() {
        QCOMPARE(RunCommand({"bash", "-c", "echo one; echo two"}, 1), 1);
        ConsolePage* page = console_.Pages().front();
        QTRY_COMPARE_WITH_TIMEOUT(page->Text(), QString("one\ntwo\n"), kGuardMs);
        page->CopyText();
        QCOMPARE(QApplication::clipboard()->text(), QString("one\ntwo\n"));
        QTemporaryDir scratch;
        const QString log = scratch.filePath("run.log");
        QString asked;
        page->SetSaveQuestion([&](const QString& proposed) {
            asked = proposed;
            return log;
        });
        page->findChild<QAction*>("saveLog")->trigger();
        QFile saved(log);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("one\ntwo\n"));
        QVERIFY(asked.endsWith("tool.log"));
        page->SetSaveQuestion([&](const QString&) { return scratch.path(); });
        page->findChild<QAction*>("saveLog")->trigger();
        const std::vector<std::string> texts = Texts(prompts_);
        QCOMPARE(texts.size(), size_t(1));
        QVERIFY2(texts.front().rfind(
                     "Can not save the console's text to " + scratch.path().toStdString() + ": ",
                     0) == 0,
                 texts.front().c_str());
        page->findChild<QAction*>("clear")->trigger();
        QCOMPARE(page->Text(), QString());
        prompts_.Clear();
    }

    // A tool's line naming a file and a line, relative to where the tool ran, opens that file at
    // the line on a double click; errors are drawn bold.
    void double_click_opens_the_named_file() {
        QTemporaryDir scratch;
        QFile source(scratch.filePath("prog.c"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.close();
        QStringList opened;
        console_.Dock()->SetFileOpener(
            [&](const QString& path, int line) { opened << QString("%1 %2").arg(path).arg(line); });
        const std::string line = "prog.c:3:1: error: expected ';'";
        QCOMPARE(RunCommand(ToolCommand{{"bash", "-c", "echo \"" + line + "\"; echo gone.c:4: x"},
                                        "",
                                        scratch.path().toStdString(),
                                        ""},
                            1),
                 0 + 1);
        ConsolePage* page = console_.Pages().front();
        QTRY_VERIFY_WITH_TIMEOUT(page->Text().contains("gone.c"), kGuardMs);
        QPlainTextEdit* view = page->View();
        const auto lineAt = [view](int block) {
            QTextCursor cursor(view->document()->findBlockByNumber(block));
            return view->cursorRect(cursor).center() + QPoint(4, 0);
        };
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineAt(0));
        QCOMPARE(opened, QStringList{scratch.filePath("prog.c") + " 3"});
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineAt(1));
        QCOMPARE(opened.size(), 1);  // a file that is not there is not opened
        const QList<QTextLayout::FormatRange> formats =
            view->document()->findBlockByNumber(0).layout()->formats();
        QVERIFY(!formats.isEmpty());
        QCOMPARE(formats.front().format.fontWeight(), int(QFont::Bold));
    }

    // The menus' Alt keys belong to the window: typed into the console they send the tool
    // nothing, and what is typed after them arrives whole.
    void menu_keys_never_reach_the_tool() {
        QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
        QVERIFY(ConsolePage::KeyBytes(altF).isEmpty());
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "C");
        QVERIFY(ConsolePage::KeyBytes(copy).isEmpty());
        QKeyEvent interrupt(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString());
        QCOMPARE(ConsolePage::KeyBytes(interrupt), QByteArray("\x03"));

        QTimer user;
        OnceReady(user, [](ConsolePage* page) {
            QTest::keyClick(page->View(), Qt::Key_F, Qt::AltModifier);
            QTest::keyClicks(page->View(), "x");
            QTest::keyClick(page->View(), Qt::Key_Return);
        });
        QCOMPARE(RunCommand({"bash", "-c", "echo ready; read -r line; echo \"[$line]\""}, 1), 1);
        QTRY_VERIFY_WITH_TIMEOUT(console_.Pages().front()->Text().contains("[x]"), kGuardMs);
    }

    // The dock keeps the newest finished runs beside a new one; older ones go.
    void old_tabs_go() {
        for (int i = 0; i < ConsoleDock::kKeptFinishedPages + 3; ++i) {
            QCOMPARE(RunCommand({"true"}, 1), 1);
        }
        QCOMPARE(console_.Pages().size(), ConsoleDock::kKeptFinishedPages + 1);
        QCOMPARE(console_.Dock()->Tabs()->currentWidget(), console_.Pages().back());
    }

    // The editor that VISUAL names gets the line and the path as arguments of their own; the path
    // is never read by a shell.
    void editor_gets_the_line_and_the_file() {
        QTemporaryDir scratch;
        const QString record = scratch.filePath("args");
        const QString editor = scratch.filePath("my editor");
        QFile script(editor);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        const bool hadVisual = qEnvironmentVariableIsSet("VISUAL");
        const QByteArray visual = qgetenv("VISUAL");
        qputenv("VISUAL", ('"' + editor + '"').toUtf8());
        const QString file = scratch.filePath("a b;$(x).c");
        const QString why = OpenFileInEditor(file, 7);
        qputenv("VISUAL", "/no/such/editor");
        const QString missing = OpenFileInEditor(file, 7);
        if (hadVisual) {
            qputenv("VISUAL", visual);
        } else {
            qunsetenv("VISUAL");
        }
        QCOMPARE(why, QString());
        QCOMPARE(missing,
                 QString("the editor /no/such/editor that VISUAL names could not be started"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, kGuardMs);
        QFile args(record);
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()), "+7|" + file + "|");
    }

  private:
    // The user's part, played from a timer once the tool has said "ready", as the caller may be
    // held inside RunCommand.
    void OnceReady(QTimer& user, std::function<void(ConsolePage*)> act) {
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [this, &user, act = std::move(act)] {
            const QList<ConsolePage*> pages = console_.Pages();
            if (!pages.isEmpty() && pages.front()->Text().contains("ready")) {
                user.stop();
                act(pages.front());
            }
        });
        user.start();
    }

    RecordingPrompts prompts_;
    QtCommandConsole console_;
};

}  // namespace kestrova

KESTROVA_WIDGET_TEST_MAIN(kestrova::ConsoleTest)

#include "console_test.moc"

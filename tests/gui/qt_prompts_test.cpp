// The message boxes of the library's prompts: the icon says what kind of message it is, and what
// one step says on its thread is one box.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "gui/qt_prompts.h"
#include "gui_test_main.h"

namespace kestrova {

class QtPromptsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { SetPrompts(&prompts_); }
    void cleanupTestCase() { SetPrompts(nullptr); }
    void init() {
        shown_.clear();
        // Every box that opens is read and answered with its default button.
        connect(&watcher_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown_ << QStringLiteral("%1:%2").arg(int(box->icon())).arg(box->text());
                box->done(box->defaultButton() != nullptr
                              ? box->standardButton(box->defaultButton())
                              : QMessageBox::Ok);
            }
        });
        watcher_.start(10);
    }
    void cleanup() {
        watcher_.stop();
        watcher_.disconnect();
    }

    void iconsSayTheKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("message") << 0 << int(QMessageBox::Information);
        QTest::newRow("warning") << 1 << int(QMessageBox::Warning);
        QTest::newRow("error") << 2 << int(QMessageBox::Critical);
    }

    void iconsSayTheKind() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        const std::string text = "something happened";
        if (kind == 0) {
            ShowMessage(text);
        } else if (kind == 1) {
            ShowWarning(text);
        } else {
            ShowError(text);
        }
        QCOMPARE(shown_, QStringList{QStringLiteral("%1:something happened").arg(icon)});
    }

    // A refusal and its consequence in one box, with the gravest icon; the same text said twice
    // in a row once; nested batches show at the outermost end.
    void aBatchIsOneBox() {
        {
            const QtPrompts::Batch outer;
            {
                const QtPrompts::Batch inner;
                ShowMessage("Error at line 2: {\n");
                ShowWarning("Can not get program: /tmp/p.c");
            }
            ShowWarning("Can not get program: /tmp/p.c");
            QVERIFY(shown_.isEmpty());
        }
        QCOMPARE(shown_, QStringList{QStringLiteral("%1:Error at line 2: {\nCan not get program: "
                                                    "/tmp/p.c")
                                         .arg(int(QMessageBox::Warning))});
    }

    // A question is asked after what was said before it; another thread's prompts are its own.
    void questionsAndOtherThreads() {
        {
            const QtPrompts::Batch batch;
            ShowWarning("Command x aborted (exit code 1)");
            QVERIFY(!AskYesNo("Would you like to see the log?"));
            std::thread other([] { ShowMessage("x is finished: it succeeded"); });
            QTRY_COMPARE_WITH_TIMEOUT(shown_.size(), 3, 20000);
            other.join();
            ShowWarning("Error with compilation");
        }
        QCOMPARE(
            shown_,
            (QStringList{
                QStringLiteral("%1:Command x aborted (exit code 1)").arg(int(QMessageBox::Warning)),
                QStringLiteral("%1:Would you like to see the log?").arg(int(QMessageBox::Question)),
                QStringLiteral("%1:x is finished: it succeeded").arg(int(QMessageBox::Information)),
                QStringLiteral("%1:Error with compilation").arg(int(QMessageBox::Warning)),
            }));
    }

    // What the user does while a step waits in an event loop of its own shows at once, and the
    // step's batch goes on after.
    void aPauseLetsTheUserSpeak() {
        {
            const QtPrompts::Batch batch;
            ShowWarning("Command bash compile_script aborted (exit code 1)");
            {
                const QtPrompts::Pause meanwhile;
                ShowWarning("Can not save the console's text to /x: Permission denied");
                QCOMPARE(shown_.size(), 1);
            }
            ShowWarning("Error with compilation of the programs in /p/c_dir/");
            QCOMPARE(shown_.size(), 1);
        }
        QCOMPARE(shown_.size(), 2);
        QVERIFY(
            shown_.back().endsWith("(exit code 1)\nError with compilation of the programs in "
                                   "/p/c_dir/"));
    }

  private:
    QtPrompts prompts_;
    QTimer watcher_;
    QStringList shown_;
};

}  // namespace kestrova

KESTROVA_WIDGET_TEST_MAIN(kestrova::QtPromptsTest)

#include "qt_prompts_test.moc"

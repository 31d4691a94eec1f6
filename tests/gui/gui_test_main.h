// The main of every widget test: a private runtime folder (Qt wants one of the user's own, with
// mode 0700, and the test machines have none), a private settings folder, the offscreen platform
// unless another is asked for, and the test object run by Qt Test.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

namespace kestrova::testing {

template <typename Test>
int RunWidgetTest(int argc, char** argv) {
    QTemporaryDir home;
    const QByteArray runtime = (home.path() + "/runtime").toUtf8();
    std::filesystem::create_directory(runtime.constData());
    std::filesystem::permissions(runtime.constData(), std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace kestrova::testing

#define KESTROVA_WIDGET_TEST_MAIN(Test) \
    int main(int argc, char** argv) { return kestrova::testing::RunWidgetTest<Test>(argc, argv); }

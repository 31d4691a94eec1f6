// The runner's reports: which messages, in which order, what it returns, and that it is free again
// after every report.
#include <dirent.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "flow_test_support.h"

namespace kestrova::testing {
namespace {

using std::chrono::seconds;
using Strings = std::vector<std::string>;

struct ReportCase {
    const char* name;
    Strings arguments;
    std::string text;  // empty: the arguments joined
    int wait;
    bool callback;
    int result;
    Strings prompts;
    std::vector<std::int32_t> codes;
};

class RunCommandReports : public FlowTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(RunCommandReports, ShowsWhatTheEndCalls) {
    const ReportCase& c = GetParam();
    const FailureCallback callback = c.callback ? Recorder() : FailureCallback{};
    const int result = c.text.empty() ? RunCommand(c.arguments, c.wait, callback)
                                      : RunCommand(c.arguments, c.text, c.wait, callback);
    WaitForBackgroundCommand();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(PromptTexts(), c.prompts);
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_FALSE(CommandRunning());
    EXPECT_EQ(LogText(), "");  // without a step, the runner speaks through boxes only
}

const char kMissing[] = "kestrova-no-such-tool";

INSTANTIATE_TEST_SUITE_P(
    Table, RunCommandReports,
    ::testing::Values(
        ReportCase{"WaitingSuccessSaysNothing", {"true"}, "", 1, false, 1, {}, {}},
        ReportCase{"WaitingFailureAborted",
                   {"false"},
                   "",
                   1,
                   false,
                   0,
                   {"Command false aborted (exit code 1)"},
                   {}},
        ReportCase{
            "WaitingFailureCallsBackWithTheCode", {"sh", "-c", "exit 3"}, "", 1, true, 0, {}, {3}},
        ReportCase{"BackgroundSuccessIsFinished",
                   {"true"},
                   "",
                   0,
                   false,
                   1,
                   {"true is finished: it succeeded"},
                   {}},
        // Only 1 selects waiting mode.
        ReportCase{"AnyOtherWaitIsBackground",
                   {"true"},
                   "",
                   2,
                   false,
                   1,
                   {"true is finished: it succeeded"},
                   {}},
        ReportCase{"BackgroundFailureAborted",
                   {"sh", "-c", "exit 3"},
                   "",
                   0,
                   false,
                   1,
                   {"Command sh -c exit 3 aborted (exit code 3)"},
                   {}},
        ReportCase{
            "BackgroundFailureCallsBack", {"sh", "-c", "exit 255"}, "", 0, true, 1, {}, {255}},
        ReportCase{"BackgroundSuccessDoesNotCallBack",
                   {"true"},
                   "",
                   0,
                   true,
                   1,
                   {"true is finished: it succeeded"},
                   {}},
        // 128 plus the signal, as a shell would say.
        ReportCase{
            "SignalIsANonZeroCode", {"sh", "-c", "kill -TERM $$"}, "", 1, true, 0, {}, {143}},
        ReportCase{"MessagesUseTheGivenText",
                   {"sh", "-c", "exit 1"},
                   "bash compile_script",
                   1,
                   false,
                   0,
                   {"Command bash compile_script aborted (exit code 1)"},
                   {}},
        ReportCase{"MissingProgramWaiting",
                   {kMissing},
                   "",
                   1,
                   true,
                   0,
                   {"error number 2 while running the command: kestrova-no-such-tool\n"
                    "kestrova-no-such-tool: No such file or directory"},
                   {}},
        ReportCase{"MissingProgramBackground",
                   {kMissing, "a b"},
                   "",
                   0,
                   false,
                   0,
                   {"error number 2 while running the command: kestrova-no-such-tool a b\n"
                    "kestrova-no-such-tool: No such file or directory"},
                   {}},
        ReportCase{"NotExecutable",
                   {"/etc/passwd"},
                   "",
                   1,
                   false,
                   0,
                   {"error number 13 while running the command: /etc/passwd\n"
                    "/etc/passwd: Permission denied"},
                   {}},
        // No shell: the blank and the dollar reach the tool as they are.
        ReportCase{"ArgumentsAreNotReparsed",
                   {"test", "$HOME x", "=", "$HOME x"},
                   "",
                   1,
                   false,
                   1,
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, AFailedStartLeavesTheRunnerFree) {
    EXPECT_EQ(RunCommand({kMissing}, 1), 0);
    EXPECT_EQ(RunCommand({"sh", "-c", "echo second"}, 1), 1);
    EXPECT_EQ(console_.Commands(), Strings{"sh -c echo second"});
}

TEST_F(FlowTest, ASecondCommandIsRefusedAndTheFirstReportsLater) {
    ASSERT_EQ(RunCommand({"sh", "-c", "read x; exit 5"}, 0, Recorder()), 1);
    EXPECT_TRUE(CommandRunning());
    EXPECT_EQ(RunCommand({"true"}, 1), 0);
    EXPECT_EQ(RunCommand({"true"}, 0), 0);
    console_.Type("go\n");
    WaitForBackgroundCommand();
    // The refusal names the tool that runs.
    EXPECT_EQ(PromptTexts(), Strings({"A command is already running: sh -c read x; exit 5",
                                      "A command is already running: sh -c read x; exit 5"}));
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{5});
    EXPECT_EQ(console_.Commands(), Strings{"sh -c read x; exit 5"});
    EXPECT_FALSE(CommandRunning());
}

// The callback runs while the command still counts as running.
TEST_F(FlowTest, TheCallbackSeesTheRunnerBusy) {
    bool busy = false;
    RunCommand({"false"}, 0, [&](std::int32_t) { busy = CommandRunning(); });
    WaitForBackgroundCommand();
    EXPECT_TRUE(busy);
}

struct HangUpCase {
    const char* name;
    Strings arguments;
    std::int32_t code;
};

class ClosingTheConsole : public FlowTest, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(ClosingTheConsole, EndsTheToolWithANonZeroCode) {
    ASSERT_EQ(RunCommand(GetParam().arguments, 0, Recorder()), 1);
    ASSERT_TRUE(console_.WaitForOutput("ready", seconds(30)));
    console_.Close();
    WaitForBackgroundCommand();
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{GetParam().code});
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the tool was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClosingTheConsole,
    ::testing::Values(HangUpCase{"HangUp", {"sh", "-c", "echo ready; exec sleep 100"}, 129},
                      // The whole group goes, the sleeping child included.
                      HangUpCase{"IgnoredHangUpEndsInAKill",
                                 {"bash", "-c", "trap '' HUP; echo ready; sleep 100"},
                                 137}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, ClosingTheConsoleReleasesAWaitingCaller) {
    std::thread user([this] {
        if (console_.WaitForOutput("ready", seconds(30))) {
            console_.Close();
        }
    });
    EXPECT_EQ(RunCommand({"sh", "-c", "echo ready; read x"}, "bash compile_script", 1), 0);
    user.join();
    EXPECT_EQ(PromptTexts(), Strings{"Command bash compile_script aborted (exit code 129)"});
}

// A tool runs where the step says, and nothing changes the program's own directory.
TEST_F(FlowTest, TheToolRunsInItsWorkingDirectory) {
    ScratchDirectory folder;
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(RunCommand(ToolCommand{{"sh", "-c", "pwd"}, {}, folder.Path(), {}}, 1), 1);
    EXPECT_NE(console_.Output().find(folder.Path().substr(0, folder.Path().size() - 1)),
              std::string::npos)
        << console_.Output();
    EXPECT_EQ(std::filesystem::current_path().string(), before);

    EXPECT_EQ(RunCommand(ToolCommand{{"true"}, {}, folder.Path() + "none/", {}}, 1), 0);
    EXPECT_EQ(PromptTexts().front(), "error number 2 while running the command: true\nthe folder " +
                                         folder.Path() + "none/: No such file or directory");
    EXPECT_EQ(LastExitCode(), 127);
}

// The end of a step goes to the log with its outcome; the last exit code is not the previous
// command's while a command runs.
TEST_F(FlowTest, TheLogSaysHowAStepEnded) {
    ASSERT_EQ(RunCommand(ToolCommand{{"true"}, {}, {}, "Synthesis"}, 1), 1);
    EXPECT_NE(LogText().find("\nSynthesis finished: it succeeded\n"), std::string::npos);
    ASSERT_EQ(RunCommand(ToolCommand{{"sh", "-c", "read x; exit 2"}, {}, {}, "Synthesis"}, 0,
                         Recorder()),
              1);
    EXPECT_EQ(LastExitCode(), -1);
    console_.Type("go\n");
    WaitForBackgroundCommand();
    EXPECT_EQ(LastExitCode(), 2);
    EXPECT_NE(LogText().find("\nSynthesis failed with exit code 2\n"), std::string::npos);
    ASSERT_EQ(
        RunCommand(ToolCommand{{"sh", "-c", "echo ready; exec sleep 100"}, {}, {}, "Synthesis"}, 0),
        1);
    ASSERT_TRUE(console_.WaitForOutput("ready", seconds(30)));
    console_.Close();
    WaitForBackgroundCommand();
    EXPECT_NE(LogText().find("\nSynthesis stopped by the user (exit code 129)\n"),
              std::string::npos);
}

// A tool that never ends, and one that also ignores the hang-up, are ended at the time limit.
TEST_F(FlowTest, ToolsBeyondTheTimeLimitAreEnded) {
    SetCommandTimeLimit(seconds(1));
    for (const char* tool : {"exec sleep 100", "trap '' HUP; sleep 100"}) {
        SCOPED_TRACE(tool);
        prompts_.Clear();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunCommand(ToolCommand{{"bash", "-c", tool}, "slow", {}, "Synthesis"}, 1), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(30));
        EXPECT_EQ(PromptTexts().front(), "slow ran beyond the time limit of 1 s and was stopped");
    }
    SetCommandTimeLimit(seconds(0));
    EXPECT_NE(LogText().find("Synthesis stopped after the time limit of 1 s"), std::string::npos);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a tool was left behind";
}

int CountEntries(const char* directory) {
    int count = 0;
    if (DIR* dir = opendir(directory)) {
        while (readdir(dir) != nullptr) {
            ++count;
        }
        closedir(dir);
    }
    return count;
}

TEST_F(FlowTest, ManyCommandsLeaveNoDescriptorsThreadsOrZombies) {
    // Runtimes start helper threads of their own on first use (ThreadSanitizer does).
    RunCommand({"true"}, 0);
    WaitForBackgroundCommand();
    prompts_.Clear();
    const int fds = CountEntries("/proc/self/fd");
    const int threads = CountEntries("/proc/self/task");
    int finished = 0;
    for (int i = 0; i < 200; ++i) {
        const bool background = i % 2 == 1;
        ASSERT_EQ(RunCommand({"sh", "-c", i % 4 < 2 ? "exit 0" : "exit 1"}, background ? 0 : 1,
                             Recorder()),
                  background || i % 4 < 2 ? 1 : 0);
        finished += background && i % 4 < 2;
        if (i % 10 == 9) {
            WaitForBackgroundCommand();
        } else {
            // Back to back: the next start must wait for nothing but the marker.
            while (CommandRunning()) {
                std::this_thread::yield();
            }
        }
    }
    WaitForBackgroundCommand();
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(Codes().size(), 100u);
    EXPECT_EQ(PromptTexts().size(), static_cast<size_t>(finished));
}

}  // namespace
}  // namespace kestrova::testing

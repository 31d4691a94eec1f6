// What a tool sees of its terminal, and what its console sees of the tool.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "flow_test_support.h"

namespace kestrova::testing {
namespace {

using std::chrono::seconds;

TEST_F(FlowTest, TheConsoleGetsEverythingTheToolWrote) {
    ASSERT_EQ(RunCommand({"printf", "one\\ntwo"}, 1), 1);
    EXPECT_EQ(console_.Output(), "one\r\ntwo");  // the terminal's own line ends
}

// More than a terminal buffers: a console that did not read while the caller waits would hang.
TEST_F(FlowTest, LongOutputDoesNotStallAWaitingCaller) {
    ASSERT_EQ(RunCommand({"seq", "1", "30000"}, 1), 1);
    const std::string output = console_.Output();
    EXPECT_EQ(output.substr(0, 3), "1\r\n");
    EXPECT_EQ(output.substr(output.size() - 7), "30000\r\n");
}

TEST_F(FlowTest, KeysTypedInTheConsoleReachTheTool) {
    ASSERT_EQ(RunCommand({"sh", "-c", "read line; echo got:$line"}, 0), 1);
    console_.Type("abc\n");
    WaitForBackgroundCommand();
    EXPECT_NE(console_.Output().find("got:abc\r\n"), std::string::npos) << console_.Output();
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"sh -c read line; echo got:$line is finished: it succeeded"});
}

// The terminal is the tool's controlling terminal and all it has: the descriptors of the process
// that started it stay behind.
// No pipeline in the shell: its pipe would show among the descriptors while ls reads them.
TEST_F(FlowTest, TheToolHasItsTerminalAndNothingElse) {
    ASSERT_EQ(RunCommand({"sh", "-c", "echo on-tty > /dev/tty; ls -1 /proc/$$/fd"}, 1), 1);
    EXPECT_EQ(console_.Output(), "on-tty\r\n0\r\n1\r\n2\r\n");
}

// A console like the batch tool's, with a pipe for its standard input.
class PipeConsole : public CommandConsole {
  public:
    explicit PipeConsole(int input) : input_(input) {}
    void Started(std::shared_ptr<CommandSession> session) override {
        pump_ = std::make_unique<TerminalPump>(session->Terminal(), input_,
                                               [this](std::string_view bytes) {
                                                   output_.append(bytes);
                                               });
        session_ = std::move(session);
    }
    void Ended(CommandSession&) override {
        pump_.reset();
        session_.reset();
    }
    // Read only after the tool was reported: the pump has gone by then.
    const std::string& Output() const { return output_; }

  private:
    int input_;
    std::string output_;
    std::shared_ptr<CommandSession> session_;
    std::unique_ptr<TerminalPump> pump_;
};

// The compile script ends waiting for a key: without more input it must get an end-of-file.
TEST_F(FlowTest, TheEndOfTheConsoleInputIsAnEndOfFileForTheTool) {
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(write(input[1], "abc\n", 4), 4);
    close(input[1]);
    PipeConsole console(input[0]);
    SetCommandConsole(&console);
    const int result = RunCommand(
        {"sh", "-c", "read a; echo got:$a; if read b; then echo more; else echo eof; fi"}, 1);
    SetCommandConsole(&console_);
    close(input[0]);
    EXPECT_EQ(result, 1);
    EXPECT_NE(console.Output().find("got:abc\r\n"), std::string::npos) << console.Output();
    EXPECT_NE(console.Output().find("eof\r\n"), std::string::npos) << console.Output();
}

}  // namespace
}  // namespace kestrova::testing

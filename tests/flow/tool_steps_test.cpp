// The tool steps with small stand-ins of their own tools on the search path: the compile script
// as the user reads it, what each step starts where, the questions asked after a failed tool, and
// the failure rows. The whole flow with the installation's stand-ins is the batch tool's test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "flow_test_support.h"
#include "model/model.h"
#include "serial/serial.h"
#include "support/model_builders.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using testing::Function;

class ToolStepsTest : public testing::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        savedPath_ = std::getenv("PATH");
        const char* sdk = std::getenv("NIOSSDK");
        savedSdk_ = sdk != nullptr ? sdk : "";
        ::setenv("PATH", (tools_.Path() + ":" + savedPath_).c_str(), 1);
        ::setenv("NIOSSDK", tools_.Path().c_str(), 1);
        Tool("nios_bash", "echo sdk ready");  // sourced, not run
        // "Directory with 'quotes' and $dollars" checks the quoting of every path.
        dir_ = scratch_.Path() + "it's $HOME/";
        std::filesystem::create_directories(dir_);
        root_ = std::make_unique<CProject>();
        root_->c_file = dir_ + "prog.c";
        root_->c_dir = dir_ + "c_dir/";
        root_->src_file = root_->c_dir + "src/prog.c";
        root_->vhdl_dir = dir_ + "vhdl_dir/";
        root_->functions_dir = root_->vhdl_dir + "functions_dir/";
        root_->quartus_dir = dir_ + "quartus_dir/";
        root_->projname = "root";
    }
    void TearDown() override {
        FlowTest::TearDown();
        ::setenv("PATH", savedPath_.c_str(), 1);
        ::setenv("NIOSSDK", savedSdk_.c_str(), 1);
    }

    // A tool of the test: a bash script on the search path.
    void Tool(const std::string& name, const std::string& body) {
        const std::string path = tools_.Write(name, "#!/bin/bash\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
    }

    // The worked example: fir on a slave of its own, ctl a subsystem running step.
    CProject& WorkedExample() {
        Function(*root_, "fir", 1, 1)->subproject = new CProject;
        CFunction* ctl = Function(*root_, "ctl", 1, 1);
        ctl->subproject = new CProject;
        Function(*ctl->subproject, "step", 1, 0);
        PrepareSubprojects(*root_);
        for (const char* program : {"src", "fir/src", "ctl/src"}) {
            std::filesystem::create_directories(root_->c_dir + program);
        }
        return *root_;
    }

    testing::ScratchDirectory tools_;
    testing::ScratchDirectory scratch_;
    std::string dir_;
    std::unique_ptr<CProject> root_;
    std::string savedPath_;
    std::string savedSdk_;
};

TEST_F(ToolStepsTest, CompileScriptBuildsEveryProgramAndFailsWithABuild) {
    CProject& root = WorkedExample();
    Tool("nios-build", "echo \"built $* in $PWD\"; [ \"$*\" != '-m16 kestrova.c ctl.c' ]");
    std::thread user([this] {
        if (console_.WaitForOutput("Press a key...", 20s)) {
            console_.Type("\n");
        }
    });
    std::filesystem::create_directories(root.c_dir);
    const int result = Compile(root);
    user.join();
    const std::string c = "'" + dir_.substr(0, dir_.find('\'')) + "'\\''s $HOME/c_dir/";
    EXPECT_EQ(testing::ReadFile(root.c_dir + "compile_script"),
              "source \"$NIOSSDK/nios_bash\"\n"
              "failed=0\n"
              "cd " + c + "ctl/src'" + " || failed=1\n"
              "nios-build -m16 kestrova.c 'ctl.c' || failed=1\n"
              "cd " + c + "fir/src'" + " || failed=1\n"
              "nios-build -m16 'fir.c' || failed=1\n"
              "cd " + c + "src'" + " || failed=1\n"
              "nios-build -m16 kestrova.c 'prog.c' || failed=1\n"
              "\n"
              "echo 'Press a key...'\n"
              "read fin\n"
              "exit $failed\n");
    // The subsystem's build failed: so did the compilation, though the script ends on a prompt.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PromptTexts().back(), "Error with compilation of the programs in " + root.c_dir);
    EXPECT_EQ(console_.Commands(), std::vector<std::string>{"bash " + root.c_dir + "compile_script"});
}

TEST_F(ToolStepsTest, CompileSucceedsWhenEveryBuildDoes) {
    CProject& root = WorkedExample();
    Tool("nios-build", "true");
    std::filesystem::create_directories(root.c_dir);
    std::thread user([this] {
        if (console_.WaitForOutput("Press a key...", 20s)) {
            console_.Type("\n");
        }
    });
    EXPECT_EQ(Compile(root), 1);
    user.join();
    EXPECT_TRUE(PromptTexts().empty());
}

TEST_F(ToolStepsTest, CompileScriptThatCannotBeWrittenIsReported) {
    EXPECT_EQ(Compile(*root_), 0);  // no c_dir
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Can not create compile script " +
                                                      root_->c_dir +
                                                      "compile_script: No such file or directory"});
}

// A compile script that is a link to a file of the user's is replaced, not written through.
TEST_F(ToolStepsTest, CompileScriptLinkedOutsideIsReplaced) {
    root_->dir = dir_;
    WorkedExample();
    testing::ScratchDirectory outside;
    const std::string theirs = outside.Write("build.sh", "the user's script");
    std::filesystem::create_symlink(theirs, root_->c_dir + "compile_script");
    Tool("nios-build", "true");
    std::thread user([this] {
        if (console_.WaitForOutput("Press a key", 30s)) {
            console_.Type("\n");
        }
    });
    EXPECT_EQ(Compile(*root_), 1);
    user.join();
    EXPECT_EQ(testing::ReadFile(theirs), "the user's script");
    EXPECT_FALSE(std::filesystem::is_symlink(root_->c_dir + "compile_script"));
}

TEST_F(ToolStepsTest, FailedSynthesisOffersItsLog) {
    Tool("spectrum", "echo \"synthesizing $2 in $PWD\"; echo failed > exemplar.log; exit 3");
    std::filesystem::create_directories(root_->vhdl_dir);
    const auto before = std::filesystem::current_path();
    EXPECT_EQ(Synthesize(*root_), 1);
    WaitForBackgroundCommand();
    EXPECT_EQ(std::filesystem::current_path(), before);  // the tool's folder, not the program's
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{
                                 "Synthesize aborted. Would you like to see the .log file?"});
    EXPECT_NE(console_.Output().find("synthesizing " + root_->vhdl_dir + "system_script.tcl in " +
                                     root_->vhdl_dir.substr(0, root_->vhdl_dir.size() - 1)),
              std::string::npos)
        << console_.Output();
    // Started when it started, failed when it ended.
    const std::string log = LogText();
    EXPECT_LT(log.find("\nSynthesis started\n"), log.find("\nSynthesis failed with exit code 3\n"));
    EXPECT_EQ(log.find("Synthesis finished"), std::string::npos);
}

TEST_F(ToolStepsTest, PlaceAndRouteCopiesEveryHardwareBlocksNetlist) {
    Function(*root_, "fir", 1, 0);
    Function(*root_, "ctl", 1, 1)->subproject = new CProject;
    Function(*root_, "show", 0, 0);
    std::filesystem::create_directories(root_->quartus_dir);
    scratch_.Write("it's $HOME/vhdl_dir/system.edf", "system");
    Tool("quartus_cmd", "echo \"$1 $2 $3 in $PWD\"");

    EXPECT_EQ(PlaceAndRoute(*root_), 0);
    EXPECT_EQ(PromptTexts().back(),
              "File " + root_->functions_dir + "fir.edf does not exist. Routing cancelled.");
    EXPECT_EQ(FailureFlag, 1);

    scratch_.Write("it's $HOME/vhdl_dir/functions_dir/fir.edf", "fir");
    EXPECT_EQ(PlaceAndRoute(*root_), 1);
    WaitForBackgroundCommand();
    EXPECT_EQ(testing::ReadFile(root_->quartus_dir + "fir.edf"), "fir");
    EXPECT_FALSE(std::filesystem::exists(root_->quartus_dir + "ctl.edf"));
    const std::string project = root_->quartus_dir + "reference_design_16";
    EXPECT_EQ(console_.Commands().back(), "quartus_cmd " + project + " -c " + project + ".csf");
    EXPECT_EQ(PromptTexts().back(), console_.Commands().back() + " is finished: it succeeded");
    EXPECT_NE(console_.Output().find(" in " + root_->quartus_dir.substr(0, root_->quartus_dir.size() - 1)),
              std::string::npos);
    EXPECT_NE(LogText().find("\nPlacement and Routing finished: it succeeded\n"), std::string::npos);
}

// A failed run's report is offered and opened when the tool wrote one; otherwise the user is
// told that there is none instead of being asked.
TEST_F(ToolStepsTest, FailedPlaceAndRouteOffersItsReportWhenThere) {
    std::filesystem::create_directories(root_->quartus_dir);
    scratch_.Write("it's $HOME/vhdl_dir/system.edf", "system");
    Tool("quartus_cmd", "exit 2");
    const std::string shown = scratch_.File("shown");
    Tool("xdg-open", "printf '%s' \"$1\" > '" + shown + "'");
    prompts_.SetAnswer(true);
    const std::string report = root_->quartus_dir + "reference_design_16.csf.htm";
    EXPECT_EQ(PlaceAndRoute(*root_), 1);
    WaitForBackgroundCommand();
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"Compilation aborted. The tool wrote no " + report + "."});
    EXPECT_FALSE(std::filesystem::exists(shown));
    EXPECT_NE(LogText().find("\nPlacement and Routing failed with exit code 2\n"),
              std::string::npos);

    scratch_.Write("it's $HOME/quartus_dir/reference_design_16.csf.htm", "<html>");
    prompts_.Clear();
    EXPECT_EQ(PlaceAndRoute(*root_), 1);
    WaitForBackgroundCommand();
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"Compilation aborted. Would you like to see the log file?"});
    EXPECT_EQ(testing::ReadFile(shown), report);
}

// Each step is refused before it writes a file or logs its start: a netlist copied or a compile
// script written over what the running tool may be reading.
TEST_F(ToolStepsTest, StepsWhileAToolRunsAreRefusedBeforeTheyTouchAnything) {
    std::filesystem::create_directories(root_->quartus_dir);
    std::filesystem::create_directories(root_->c_dir);
    scratch_.Write("it's $HOME/vhdl_dir/system.edf", "system");
    Tool("busy", "sleep 30");
    ASSERT_EQ(RunCommand({"busy"}, 0), 1);
    const std::string logBefore = LogText();
    for (int (*step)(CProject&) : {PlaceAndRoute, Synthesize, Compile}) {
        prompts_.Clear();
        EXPECT_EQ(step(*root_), 0);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{"A command is already running: busy"});
    }
    EXPECT_FALSE(std::filesystem::exists(root_->quartus_dir + "system.edf"));
    EXPECT_FALSE(std::filesystem::exists(root_->c_dir + "compile_script"));
    EXPECT_EQ(LogText(), logBefore);
    console_.Close();
    WaitForBackgroundCommand();
}

// The board's end of the line: a pseudo-terminal whose other side the link opens. Its reader is
// told to stop through a pipe, so that no descriptor is closed under a read in progress.
class Board {
  public:
    Board() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        device_ = ::ptsname(master_);
        keep_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);  // the line stays up between files
        if (::pipe(stop_) != 0) {
            stop_[0] = stop_[1] = -1;
        }
        reader_ = std::thread([this] { Read(); });
    }
    ~Board() {
        [[maybe_unused]] const ssize_t written = ::write(stop_[1], "x", 1);
        reader_.join();
        for (int fd : {keep_, master_, stop_[0], stop_[1]}) {
            ::close(fd);
        }
    }
    const std::string& Device() const { return device_; }
    std::string Received(size_t expected) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (received_.size() >= expected) {
                    return received_;
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    void Read() {
        char buffer[4096];
        for (;;) {
            pollfd waits[] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 || waits[1].revents != 0) {
                return;
            }
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard lock(mutex_);
                received_.append(buffer, static_cast<size_t>(n));
            }
        }
    }

    int master_ = -1;
    int keep_ = -1;
    int stop_[2] = {-1, -1};
    std::string device_;
    std::thread reader_;
    std::mutex mutex_;
    std::string received_;
};

TEST_F(ToolStepsTest, SlaveProgramsGoOutDepthFirstBeforeTheMainProgramRuns) {
    Function(*root_, "fa", 1, 1)->subproject = new CProject;
    CFunction* fb = Function(*root_, "fb", 1, 1);
    fb->subproject = new CProject;
    Function(*fb->subproject, "fc", 1, 1)->subproject = new CProject;
    PrepareSubprojects(*root_);
    scratch_.Write("it's $HOME/c_dir/fa/src/fa.srec", "<fa>");
    scratch_.Write("it's $HOME/c_dir/fb/fc/src/fc.srec", "<fc>");
    scratch_.Write("it's $HOME/c_dir/fb/src/fb.srec", "<fb>");
    Tool("nios-run", "echo \"running $1\"");
    Board board;
    SerialLink link;
    link.Settings().comNumber = board.Device();
    EXPECT_EQ(ExecuteOnBoard(*root_, link), 1);
    WaitForBackgroundCommand();
    EXPECT_EQ(board.Received(12), "<fa><fc><fb>");
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(console_.Commands(),
              std::vector<std::string>{"nios-run " + root_->c_dir + "src/prog.srec"});
}

// A run whose nios-run cannot start has not run: it once ended "successfully".
TEST_F(ToolStepsTest, NiosRunThatCannotStartFailsTheRun) {
    ::setenv("PATH", tools_.Path().c_str(), 1);  // no nios-run anywhere
    SerialLink link;
    EXPECT_EQ(ExecuteOnBoard(*root_, link), 0);
    EXPECT_EQ(LastExitCode(), 127);
    EXPECT_EQ(PromptTexts().front(), "error number 2 while running the command: nios-run " +
                                         root_->c_dir + "src/prog.srec\n"
                                         "nios-run: No such file or directory");
}

TEST_F(ToolStepsTest, MissingSlaveProgramStopsTheRunBeforeNiosRun) {
    Function(*root_, "fa", 1, 1)->subproject = new CProject;
    Function(*root_, "fb", 1, 1)->subproject = new CProject;
    Function(*root_, "fd", 1, 1)->subproject = new CProject;
    PrepareSubprojects(*root_);
    scratch_.Write("it's $HOME/c_dir/fa/src/fa.srec", "<fa>");
    scratch_.Write("it's $HOME/c_dir/fd/src/fd.srec", "<fd>");
    Board board;
    SerialLink link;
    link.Settings().comNumber = board.Device();
    EXPECT_EQ(ExecuteOnBoard(*root_, link), 0);
    EXPECT_EQ(board.Received(4), "<fa>");
    EXPECT_TRUE(console_.Commands().empty());
    EXPECT_EQ(PromptTexts().back(),
              "File \"" + root_->c_dir + "fb/src/fb.srec\" not open");
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// Each step names what it waits for until an earlier step has left it, then nothing.
TEST(StepReadinessTest, EachStepWaitsForWhatTheOneBeforeLeaves) {
    testing::ScratchDirectory project;
    CProject root;
    root.dir = project.Path();
    root.c_file = project.File("prog.c");
    const struct {
        ToolStep step;
        const char* file;
        const char* missing;
    } rows[] = {
        {ToolStep::kCompile, "c_dir/src/prog.c",
         "Generate C first: the program c_dir/src/prog.c is not there yet"},
        {ToolStep::kSynthesize, "vhdl_dir/system_script.tcl",
         "Generate VHDL first: the script vhdl_dir/system_script.tcl is not there yet"},
        {ToolStep::kPlaceAndRoute, "vhdl_dir/system.edf",
         "Synthesize first: the netlist vhdl_dir/system.edf is not there yet"},
        {ToolStep::kRun, "c_dir/src/prog.srec",
         "Compile C first: the program c_dir/src/prog.srec is not there yet"},
    };
    EXPECT_EQ(MissingForStep(ToolStep::kGenerateVhdl, root), "");
    EXPECT_EQ(MissingForStep(ToolStep::kGenerateC, root), "");
    for (const auto& row : rows) {
        EXPECT_EQ(MissingForStep(row.step, root), row.missing);
        // A folder of that name is not the file.
        std::filesystem::create_directories(project.File(row.file));
        EXPECT_EQ(MissingForStep(row.step, root), row.missing);
        std::filesystem::remove(project.File(row.file));
        project.Write(row.file, "x");
        EXPECT_EQ(MissingForStep(row.step, root), "") << row.file;
    }
}

}  // namespace
}  // namespace kestrova

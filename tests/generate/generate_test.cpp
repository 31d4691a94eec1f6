// The generators' own behaviour, with an installation of small stand-in templates: which file is
// made from which template in which order, what the log shows, and every failure row. What the
// real templates produce is checked by the tool scripts beside this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/core.h"
#include "document/document.h"
#include "generate/generate.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

const char* const kTemplates[] = {
    "mux.xvhd",           "niosmanager.xvhd",      "nioscontroller.xvhd",
    "function.xvhd",      "functionmanager.xvhd",  "functioncontroller.xvhd",
    "system.xvhd",        "subsystem.xvhd",        "functions_block.xvhd",
    "functions_controller.xvhd", "files_to_synthesize.xtxt", "system_script.xtcl",
    "default_leonardo_settings.xtcl", "kestrova.xh", "kestrova.xc", "kestrova_model.xh",
};

class GenerateTest : public testing::KestrovaTest {
  protected:
    void SetUp() override {
        KestrovaTest::SetUp();
        savedFilesDir_ = FilesDir;
        FilesDir = install_.Path() + "files/";
        for (const char* name : kTemplates) {
            install_.Write(std::string("files/") + name, "generated\r\n");
        }
        // The slave's program is read again by the rewriter, so it must be C.
        install_.Write("files/nios_slave.xc", "%{fscript%}");
        for (const char* name : {"counter.vhd", "reg.vhd", "shared_ram.vhd"}) {
            install_.Write(std::string("files/") + name, name);
        }
        install_.Write("files/quartus_project_directory/reference_design_16.csf", "csf");
        for (const char* kit : {"nios_master/nios_master_custom_sdk", "nios_slave/nios_slave_custom_sdk",
                                "nios_subsystem/nios_subsystem_custom_sdk"}) {
            install_.Write(std::string("files/") + kit + "/inc/kestrova_board.h", kit);
        }
    }
    void TearDown() override {
        FilesDir = savedFilesDir_;
        KestrovaTest::TearDown();
    }

    // The demo example, opened from a copy in the scratch project folder.
    CProject& OpenDemo(int sharedram = 0) {
        const std::string source = testing::SourceDir() + "/examples/demo/";
        project_.Write("demo.c", testing::ReadFile(source + "demo.c"));
        project_.Write("demo.kpr", testing::ReadFile(source + "demo.kpr"));
        EXPECT_EQ(document_.OpenFile(project_.File("demo.kpr")), 1) << LogText();
        document_.memory->shared = sharedram;
        CProject* root = BeginToolCommand(document_);
        EXPECT_NE(root, nullptr);
        log_.Clear();
        return *root;
    }

    // The files named on the log's "Generating" lines, relative to the project folder.
    std::vector<std::string> Generated() const {
        std::vector<std::string> files;
        const std::regex line("\nGenerating " + project_.Path() + "(.*)\\.\\.\\.\n");
        const std::string text = LogText();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
             it != std::sregex_iterator(); ++it) {
            files.push_back((*it)[1]);
        }
        return files;
    }

    testing::ScratchDirectory install_;
    testing::ScratchDirectory project_;
    CKestrova2Doc document_;
    std::string savedFilesDir_;
};

TEST_F(GenerateTest, VhdlFilesComeInTheirOrderFromTheirTemplates) {
    CProject& root = OpenDemo();
    ASSERT_EQ(GenerateVhdl(root), 1) << LogText();
    // The sub-project of ctl is newer than the root, so it comes first. A multiplexer that
    // several functions use is generated once, where it is first needed.
    const std::vector<std::string> expected = {
        "vhdl_dir/mux3_16.vhd",        "vhdl_dir/functions_dir/step.vhd",
        "vhdl_dir/stepmanager.vhd",    "vhdl_dir/stepcontroller.vhd",
        "vhdl_dir/ctl_subsystem.vhd",  "vhdl_dir/ctl_functions_block.vhd",
        "vhdl_dir/ctl_functions_controller.vhd",
        "vhdl_dir/mux2_16.vhd",        "vhdl_dir/functions_dir/filter.vhd",
        "vhdl_dir/filtermanager.vhd",  "vhdl_dir/filtercontroller.vhd",
        "vhdl_dir/ctlmanager.vhd",     "vhdl_dir/ctlcontroller.vhd",
        "vhdl_dir/system.vhd",         "vhdl_dir/root_functions_block.vhd",
        "vhdl_dir/root_functions_controller.vhd",
        "vhdl_dir/files_to_synthesize.txt", "vhdl_dir/system_script.tcl",
        "vhdl_dir/default_leonardo_settings.tcl",
    };
    EXPECT_EQ(Generated(), expected);
    const std::string text = LogText();
    EXPECT_EQ(text.rfind("\n\n" + std::string(60, '*') + "\nStarting VHDL files generation\n", 0), 0u);
    EXPECT_NE(text.find("\nCopying " + FilesDir + "reg.vhd\n     to " + root.vhdl_dir + "reg.vhd...\n"),
              std::string::npos);
    EXPECT_NE(text.find("VHDL files successfully generated"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root.vhdl_dir + "shared_ram.vhd"));
    EXPECT_TRUE(PromptTexts().empty());
    for (const char* file : {"mux2_16.vhd", "system.vhd"}) {
        EXPECT_EQ(testing::ReadFile(root.vhdl_dir + file), "generated\n") << file;  // LF only
        EXPECT_FALSE(std::filesystem::exists(root.vhdl_dir + file + "_old")) << file;
    }
}

TEST_F(GenerateTest, SecondRunKeepsTheFirstAsOld) {
    CProject& root = OpenDemo(1);
    ASSERT_EQ(GenerateVhdl(root), 1);
    std::filesystem::resize_file(root.vhdl_dir + "system.vhd", 3);
    ASSERT_EQ(GenerateVhdl(root), 1);
    EXPECT_EQ(testing::ReadFile(root.vhdl_dir + "system.vhd_old"), "gen");
    EXPECT_EQ(testing::ReadFile(root.vhdl_dir + "shared_ram.vhd"), "shared_ram.vhd");
    // An output that is already what the run would write is left as it is, backup and all.
    EXPECT_FALSE(std::filesystem::exists(root.vhdl_dir + "mux2_16.vhd_old"));
}

struct VhdlFailureCase {
    const char* name;
    const char* file;     // below files/
    const char* content;  // none: removed
    const char* logged;   // what follows the failing file's Generating or Copying line
};

class VhdlFailureTest : public GenerateTest,
                        public ::testing::WithParamInterface<VhdlFailureCase> {};

TEST_P(VhdlFailureTest, OtherFilesAreStillGeneratedAndTheRunIsAborted) {
    const VhdlFailureCase& c = GetParam();
    const std::string path = FilesDir + c.file;
    if (c.content != nullptr) {
        install_.Write(std::string("files/") + c.file, c.content);
    } else {
        std::filesystem::remove(path);
    }
    CProject& root = OpenDemo();
    EXPECT_EQ(GenerateVhdl(root), 0);
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"Execution aborted: the VHDL in " + root.vhdl_dir +
                                       " is not complete; the log says what failed"});
    EXPECT_EQ(Generated().size(), 19u);
    EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("successfully"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(root.vhdl_dir + "files_to_synthesize.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VhdlFailureTest,
    ::testing::Values(
        VhdlFailureCase{"MissingTemplate", "system.xvhd", nullptr, "system.vhd...\n\nError: File "},
        VhdlFailureCase{"TemplateWithAnError", "mux.xvhd", "{if}",
                        "mux3_16.vhd...\n\nError at line 1: "},
        VhdlFailureCase{"ComponentNotCopied", "reg.vhd", nullptr,
                        "reg.vhd...\nFile can not be copied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GenerateTest, CFilesComeInTheirOrderAndTheMainFilesAreRewritten) {
    CProject& root = OpenDemo();
    ASSERT_EQ(GenerateC(root), 1) << LogText();
    const std::vector<std::string> expected = {
        "c_dir/ctl/src/kestrova.h", "c_dir/ctl/src/kestrova.c", "c_dir/ctl/src/kestrova_model.h",
        "c_dir/ctl/src/ctl.cc",     "c_dir/src/kestrova.h",     "c_dir/src/kestrova.c",
        "c_dir/src/kestrova_model.h",
    };
    EXPECT_EQ(Generated(), expected);
    const std::string rewritten = testing::ReadFile(root.c_dir + "src/demo.c");
    // What is added has the LF line ends of the demo's file.
    EXPECT_EQ(rewritten.rfind("#include \"kestrova.h\"\n\n", 0), 0u);
    EXPECT_NE(rewritten.find("hcall_filter((command + n % 3), (&level));\n"), std::string::npos);
    EXPECT_EQ(rewritten.find("printf(\"start"), std::string::npos);
    EXPECT_EQ(rewritten.find('\r'), std::string::npos);
    const std::string slave = testing::ReadFile(root.c_dir + "ctl/src/ctl.c");
    EXPECT_NE(slave.find("hcall_step("), std::string::npos);
    EXPECT_EQ(slave.find("printf(\"start"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(root.c_dir + "inc/kestrova_board.h"));
    EXPECT_TRUE(std::filesystem::exists(root.c_dir + "ctl/inc/kestrova_board.h"));
    EXPECT_NE(LogText().find("C files successfully generated"), std::string::npos);
}

TEST_F(GenerateTest, SingleFunctionSlaveGetsAKitAndAProgramOfItsOwn) {
    CProject& root = OpenDemo();
    CFunction* filter = root.functions;
    ASSERT_EQ(filter->fname, "filter");
    filter->onnios = 1;
    filter->subproject = new CProject;
    ASSERT_EQ(GenerateC(root), 1) << LogText();
    EXPECT_EQ(testing::ReadFile(root.c_dir + "filter/inc/kestrova_board.h"),
              "nios_slave/nios_slave_custom_sdk");
    // The user's whole file, its main set aside for the one that serves the mailbox.
    const std::string program = testing::ReadFile(root.c_dir + "filter/src/filter.c");
    EXPECT_NE(program.find("void filter(int sample, int *level)"), std::string::npos);
    EXPECT_NE(program.find("void show"), std::string::npos);
    EXPECT_NE(program.find("int kestrova_user_main(void)"), std::string::npos);
}

// What the C file says of the functions placed outside, read again when the command begins.
TEST_F(GenerateTest, FileVariablesAndUnknownLengthsAreLogged) {
    OpenDemo(1);
    std::string source = testing::ReadFile(project_.File("demo.c"));
    source.replace(source.find("void filter"), 0, "int calls;\n");
    source.replace(source.find("*level = *level"), 0, "calls++;\n    ");
    source.replace(source.find("    return 0;"), 0, "    filter(0, &level + 0);\n");
    project_.Write("demo.c", source);
    CProject* root = BeginToolCommand(document_);
    ASSERT_NE(root, nullptr);
    log_.Clear();
    ASSERT_EQ(GenerateC(*root), 1) << LogText();
    const std::string text = LogText();
    for (const char* line :
         {"\nWARNING:  filter uses the file-scope variable calls, which it does not share with the "
          "rest of the program outside its processor\n",
          "\nNOTE:  the C file does not tell how many elements parameter level of filter points "
          "to: its region holds one (declare it as level[n], or pass arrays of one size)\n",
          "1 function placed outside its processor uses file-scope variables: see the warnings "
          "above.\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

// Headers reach every program made from the user's file; one outside its folder is only logged,
// and a header that is itself the place a copy would go (src_file beside the C file) stays as it is.
TEST_F(GenerateTest, UserHeadersGoBesideEveryProgram) {
    CProject& root = OpenDemo();
    testing::ScratchDirectory elsewhere;
    const std::string outside = elsewhere.Write("outside.h", "typedef int other_t;\n");
    const std::string outsideRelative =
        std::filesystem::relative(outside, project_.Path()).string();
    const std::string types = "#include \"" + outsideRelative + "\"\ntypedef int value_t;\n";
    project_.Write("types.h", types);
    project_.Write("demo.c", "#include \"types.h\"\n" + testing::ReadFile(project_.File("demo.c")));
    root.functions->onnios = 1;  // filter on a slave processor of its own
    root.functions->subproject = new CProject;
    ASSERT_EQ(GenerateC(root), 1) << LogText();
    for (const std::string folder : {"c_dir/src/", "c_dir/filter/src/", "c_dir/ctl/src/"}) {
        EXPECT_EQ(testing::ReadFile(project_.File(folder + "types.h")),
                  testing::ReadFile(project_.File("types.h"))) << folder;
    }
    EXPECT_NE(LogText().find(project_.Path() + outsideRelative + ": not copied beside the generated "
                             "sources, being outside the C file's folder\n"), std::string::npos);

    root.src_file = project_.File("demo_out.c");
    log_.Clear();
    ASSERT_EQ(GenerateC(root), 1) << LogText();
    EXPECT_EQ(LogText().find("to " + project_.File("types.h")), std::string::npos);
    EXPECT_EQ(testing::ReadFile(project_.File("types.h")), types);
}

TEST_F(GenerateTest, CFileThatNoLongerParsesStopsAtTheFirstScript) {
    CProject& root = OpenDemo();
    project_.Write("demo.c", "void ctl(void) { x = ; }\n");
    EXPECT_EQ(GenerateC(root), 0);
    EXPECT_EQ(PromptTexts().back(),
              "Can not get script for function ctl from " + project_.File("demo.c"));
    EXPECT_EQ(FailureFlag, 1);
    EXPECT_FALSE(std::filesystem::exists(root.c_dir + "src/kestrova.h"));
}

TEST_F(GenerateTest, TemplateErrorInTheHeaderLeavesTheOtherFiles) {
    install_.Write("files/kestrova.xh", "%{if%}");
    CProject& root = OpenDemo();
    EXPECT_EQ(GenerateC(root), 0);
    EXPECT_TRUE(PromptTexts().empty());
    EXPECT_EQ(LogText().find("successfully"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(root.c_dir + "src/kestrova.c"));
    EXPECT_TRUE(std::filesystem::exists(root.c_dir + "src/demo.c"));
}

TEST_F(GenerateTest, MainFileThatCannotBeWrittenEndsTheRun) {
    CProject& root = OpenDemo();
    std::filesystem::create_directories(root.c_dir + "src/demo.c/taken");
    EXPECT_EQ(GenerateC(root), 0);
    EXPECT_EQ(PromptTexts().back(), "Can not create C file " + root.c_dir + "src/demo.c");
}

TEST_F(GenerateTest, ToolCommandsNeedAnOpenProject) {
    CKestrova2Doc empty;
    EXPECT_EQ(BeginToolCommand(empty), nullptr);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"No project open"});
}

}  // namespace
}  // namespace kestrova

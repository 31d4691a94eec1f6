// The parameter trees of a project read from a project file, name for name and in order; building
// them leaves the model as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "model/model.h"
#include "generate/param_trees.h"
#include "generate/tcl_word.h"
#include "support/test_support.h"
#include "template/template.h"

namespace kestrova::testing {
namespace {

// A root with a hardware block (parameters of directions 1, 3 and 2), a slave Nios "ctl" running
// "step", and a software function; vhdl_dir written with backslashes as on Windows.
const char* const kProjectFile =
    "(project (version 1.0) (c_file /work/demo/prog.c) (dir /work/demo/)\r\n"
    " (vhdl_dir C:\\sys\\vhdl_dir\\) (sharedram 1) (projname root)\r\n"
    " (function (fname filter) (number 1) (fplace 0) (hardware 1) (onnios 0) (subsystem 0)\r\n"
    "  (sharedram 1) (nbparameter 0)\r\n"
    "  (parameter (pname a) (size 16) (dir 1) (addr 0) (asterix 0) (pplace 1))\r\n"
    "  (parameter (pname b) (size 16) (dir 3) (addr 1) (asterix 1) (pplace 2))\r\n"
    "  (parameter (pname c) (size 8) (dir 2) (addr 1) (asterix 1) (pplace 3)))\r\n"
    " (function (fname ctl) (number 2) (fplace 1) (hardware 1) (onnios 1) (subsystem 1)\r\n"
    "  (sharedram 0)\r\n"
    "  (project (version 1.0) (c_file /work/demo/prog.c) (dir /work/demo/) (sharedram 0)\r\n"
    "   (projname ctl)\r\n"
    "   (function (fname step) (number 1) (fplace 0) (hardware 1) (onnios 0) (subsystem 0)\r\n"
    "    (sharedram 0) (nbparameter 1)\r\n"
    "    (parameter (pname x) (size 16) (dir 1) (addr 0) (asterix 0) (pplace 1))))\r\n"
    "  (nbparameter 0))\r\n"
    " (function (fname show) (number 1) (fplace 0) (hardware 0) (onnios 0) (subsystem 0)\r\n"
    "  (sharedram 0) (nbparameter 0)))\r\n";

// What filter becomes in the tree. nbin and nbout are counted from the directions: a (1) is an
// input, c (2) an output, and b (3) counts as both, which gives 2 and 2. nbparameter is 3 although
// the file says 0, and words is 1 because the file gives no region length.
const char* const kFilterTree =
    "fname = filter\n"
    "number = 1\n"
    "fplace = 0\n"
    "onnios = 0\n"
    "subsystem = 0\n"
    "sharedram = 1\n"
    "nbout = 2\n"
    "nbin = 2\n"
    "nbparameter = 3\n"
    "parameter\n"
    "  pname = a\n  size = 16\n  dir = 1\n  addr = 0\n  asterix = 0\n  pplace = 1\n  words = 1\n"
    "parameter\n"
    "  pname = b\n  size = 16\n  dir = 3\n  addr = 1\n  asterix = 1\n  pplace = 2\n  words = 1\n"
    "parameter\n"
    "  pname = c\n  size = 8\n  dir = 2\n  addr = 1\n  asterix = 1\n  pplace = 3\n  words = 1\n";

// The slave ctl seen from the root. Its own function step is not here; that one appears in the
// tree of the sub-project.
const char* const kCtlTree =
    "fname = ctl\n"
    "number = 2\n"
    "fplace = 1\n"
    "onnios = 1\n"
    "subsystem = 1\n"
    "sharedram = 1\n"  // the system's, whatever the function's own field says
    "nbout = 0\n"
    "nbin = 0\n"
    "nbparameter = 0\n"
    "slave\n"  // its bus's ports on the system, then those of any slave below it
    "  sname = ctl\n";

// The sub-project of ctl as a tree. The file gives it no vhdl_dir, so the root's is shown. In
// tcl_vhdl_dir a single backslash of the path is doubled by TclWord and doubled again by
// DescribeTree, hence four. The "\n" stands outside the raw literal, where it is still a newline.
const char* const kStepProjectTree =
    "version = 1.0\n"
    "nbfunction = 1\n"
    "vhdl_dir = C:/sys/vhdl_dir/\n"
    R"(tcl_vhdl_dir = "C:\\\\sys\\\\vhdl_dir\\\\")" "\n"
    "sharedram = 1\n"  // the root's, given by PrepareSubprojects
    "projname = ctl\n"
    "function\n"
    "  fname = step\n  number = 1\n  fplace = 0\n  onnios = 0\n  subsystem = 0\n"
    "  sharedram = 1\n  nbout = 0\n  nbin = 1\n  nbparameter = 1\n"
    "  parameter\n"
    "    pname = x\n    size = 16\n    dir = 1\n    addr = 0\n    asterix = 0\n    pplace = 1\n"
    "    words = 1\n";

// Sets a piece of expected text one level deeper, two spaces a line, so the same constants serve
// at any depth: step's parameters are indented once more when the project is placed in the system
// tree. getline drops the line end and the loop puts it back, so text that ends in a newline gains
// no empty line.
std::string Indented(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        out += "  " + line + "\n";
    }
    return out;
}

// Puts the root's tree together from the two function trees. nbfunction is 2, not the 3 of the
// file, because the software function show is left out.
std::string RootProjectTree() {
    return std::string(
               "version = 1.0\n"
               "nbfunction = 2\n"
               "vhdl_dir = C:/sys/vhdl_dir/\n"
               R"(tcl_vhdl_dir = "C:\\\\sys\\\\vhdl_dir\\\\")" "\n"
               "sharedram = 1\n"
               "projname = root\n"
               "function\n") +
           Indented(kFilterTree) + "function\n" + Indented(kCtlTree);
}

// Reads kProjectFile into a fresh model for each test, by the same steps as a real project file:
// text to list, list to CProject, then PrepareSubprojects.
class ParamTrees : public KestrovaTest {
protected:
    void SetUp() override {
        KestrovaTest::SetUp();
        std::unique_ptr<ListNode> list = ListFile().Read(kProjectFile, "demo.kpr");
        // A fatal check, since the next steps dereference the list; the log is printed because it
        // tells why the text was not accepted.
        ASSERT_NE(list, nullptr) << LogText();
        root_ = std::make_unique<CProject>();
        ASSERT_EQ(ReadProject(*list, *root_), 1);
        root_->projname = "root";
        // Must come before a tree is built: it hands the root's settings down, and the expected
        // texts show sharedram = 1 for ctl's project, which the file sets to 0.
        PrepareSubprojects(*root_);
    }
    void TearDown() override {
        // The model is freed while the base fixture is still set up, not later with the members.
        root_.reset();
        KestrovaTest::TearDown();
    }

    CFunction& Function(const std::string& name) {
        for (CFunction* f = root_->functions; f != nullptr; f = f->next) {
            if (f->fname == name) return *f;
        }
        // A misspelt name ends the test with a message, where a null pointer would crash the whole
        // program.
        throw std::runtime_error("no function " + name);
    }

    std::unique_ptr<CProject> root_;
};

TEST_F(ParamTrees, FunctionTreeCountsParameters) {
    std::unique_ptr<ParamNode> tree;
    BuildFunctionTree(Function("filter"), tree);
    // The builder fills the empty pointer it is given with the first node of a list, so
    // DescribeTree prints several lines at the top level.
    EXPECT_EQ(DescribeTree(tree.get()), kFilterTree);
    EXPECT_EQ(Function("filter").nbparameter, 0);  // as the file says: the model is only read
}

TEST_F(ParamTrees, RegionLengthIsWhatTheProgramSaysElseOne) {
    CParameter& b = *Function("filter").parameters->next;
    // Set by hand on b, the second parameter, to stand for a length found in the C program;
    // without it the tree would say 1, as kFilterTree does.
    b.words = 8;
    std::unique_ptr<ParamNode> tree;
    BuildParameterGroup(b, tree);
    EXPECT_NE(DescribeTree(tree.get()).find("words = 8\n"), std::string::npos);
}

TEST_F(ParamTrees, FunctionWithoutParameters) {
    std::unique_ptr<ParamNode> tree;
    BuildFunctionTree(Function("show"), tree);
    // The file gives show a sharedram of 0, yet the tree says 1, since the value shown is the
    // system's and not the function's own.
    EXPECT_EQ(DescribeTree(tree.get()),
              "fname = show\nnumber = 1\nfplace = 0\nonnios = 0\nsubsystem = 0\nsharedram = 1\n"
              "nbout = 0\nnbin = 0\nnbparameter = 0\n");
}

TEST_F(ParamTrees, ProjectTreeHoldsHardwareFunctionsOnly) {
    EXPECT_EQ(root_->nbfunction, 3);  // as read: every function
    std::unique_ptr<ParamNode> tree;
    BuildProjectTree(*root_, tree);
    // show is missing from the text, while the count in the model must still be 3 afterwards: the
    // tree's nbfunction is counted apart from the field.
    EXPECT_EQ(DescribeTree(tree.get()), RootProjectTree());
    EXPECT_EQ(root_->nbfunction, 3);  // IsSubsystem reads it: the trees must not change it
}

TEST_F(ParamTrees, SubProjectTree) {
    std::unique_ptr<ParamNode> tree;
    BuildProjectTree(*Function("ctl").subproject, tree);
    EXPECT_EQ(DescribeTree(tree.get()), kStepProjectTree);
}

TEST_F(ParamTrees, SystemTreeInProjectListOrder) {
    // The sub-project was made after the root, so it comes first (newest first).
    std::unique_ptr<ParamNode> tree = BuildSystemTree(*root_);
    // Two project groups, then the folder and shared memory settings once more at the top level,
    // for templates that concern the whole system.
    EXPECT_EQ(DescribeTree(tree.get()), "project\n" + Indented(kStepProjectTree) + "project\n" +
                                            Indented(RootProjectTree()) +
                                            "vhdl_dir = C:/sys/vhdl_dir/\n"
                                            R"(tcl_vhdl_dir = "C:\\\\sys\\\\vhdl_dir\\\\")" "\n" "sharedram = 1\n");
}

TEST_F(ParamTrees, ProcessorTree) {
    std::unique_ptr<ParamNode> tree = BuildProcessorTree(*root_);
    // The root's tree stands directly after filename, without a project group around it, so it is
    // not indented here.
    EXPECT_EQ(DescribeTree(tree.get()), "filename = nios\n" + RootProjectTree());
}

TEST_F(ParamTrees, ScriptTree) {
    std::unique_ptr<ParamNode> tree = BuildScriptTree("void f()\r\n{}\r\n", Function("show"));
    // DescribeTree writes control characters as escapes to keep one node on one line.
    EXPECT_EQ(DescribeTree(tree.get()),
              "fscript = void f()\\r\\n{}\\r\\n\nfname = show\nnumber = 1\nfplace = 0\n"
              "onnios = 0\nsubsystem = 0\nsharedram = 1\nnbout = 0\nnbin = 0\nnbparameter = 0\n");
    // The node itself holds the script with its real CR and LF; the escapes above belong to the
    // description only.
    EXPECT_EQ(tree->child->text, "void f()\r\n{}\r\n");
}

TEST_F(ParamTrees, ProjectMuxTreeCountsHardwareFunctions) {
    // nb is one more than the number of hardware functions: filter and ctl give 3, and show adds
    // nothing.
    EXPECT_EQ(DescribeTree(BuildProjectMuxTree(*root_).get()), "nb = 3\nnb2 = 1\nsize = 16\n");
}

TEST(ParamTreeBuilders, MuxTree) {
    EXPECT_EQ(DescribeTree(BuildMuxTree(3, 16).get()), "nb = 3\nsize = 16\n");
}

// The rows follow one rule: nb2 goes up by one, a single time, when nb is at least 2 to the power
// nb2. With nb2 = 2, three functions give nb = 4, which reaches 4, so 3 is expected; two functions
// give nb = 3 and it stays 2. The values 40 and -1 try the rule beyond what a plain int shift can
// do.
TEST(ParamTreeBuilders, ProjectMuxTreeNb2) {
    struct Row {
        int nbfunction, nb2, nb, expectedNb2;
    };
    const Row rows[] = {
        {0, 0, 1, 1}, {5, 0, 6, 1},  {1, 2, 2, 2},      {2, 2, 3, 2},
        {3, 2, 4, 3}, {9, 2, 10, 3}, {0, 40, 1, 40},     {0, -1, 1, 0},
    };
    for (const Row& row : rows) {
        CProject project;
        for (int i = 0; i < row.nbfunction; ++i) {
            auto* f = new CFunction;
            f->hardware = 1;
            project.AddFunction(f);
        }
        // Without its hardware flag this function must not count, so the row with 0 functions
        // still expects nb = 1.
        project.AddFunction(new CFunction);  // software: no input of its own
        // Given after the functions were added, so the row's value is the one that the builder
        // reads.
        project.nb2 = row.nb2;
        EXPECT_EQ(DescribeTree(BuildProjectMuxTree(project).get()),
                  "nb = " + std::to_string(row.nb) + "\nnb2 = " + std::to_string(row.expectedNb2) +
                      "\nsize = 16\n")
            << row.nbfunction << " " << row.nb2;
    }
}

TEST(ParamTreeBuilders, ProjectWithoutHardwareFunctions) {
    CProject project;
    project.projname = "root";
    auto* f = new CFunction;
    f->fname = "soft";
    project.AddFunction(f);
    std::unique_ptr<ParamNode> tree;
    BuildProjectTree(project, tree);
    // The one function is software, so nbfunction is 0 and no function group follows. An empty
    // folder still becomes a quoted empty word, so a script gets an argument and not a gap.
    EXPECT_EQ(DescribeTree(tree.get()),
              "version = 1.0\nnbfunction = 0\nvhdl_dir = \ntcl_vhdl_dir = \"\"\nsharedram = 0\n"
              "projname = root\n");
    EXPECT_EQ(DescribeTree(BuildProjectMuxTree(project).get()), "nb = 1\nnb2 = 1\nsize = 16\n");
}

// Whatever a folder's name holds, the scripts get it as one word on one line: nothing in it is
// substituted or run.
TEST(ParamTreeBuilders, TclWords) {
    // Inside double quotes Tcl still runs brackets, so they are escaped; braces and spaces mean
    // nothing there and stay.
    EXPECT_EQ(TclWord("/p/x} [exec touch pwned] {y/"), "\"/p/x} \\[exec touch pwned\\] {y/\"");
    // Dollar, backslash and double quote are escaped, since they would substitute or end the word;
    // a semicolon within quotes does not end a command.
    EXPECT_EQ(TclWord("$HOME\\\"a;b"), "\"\\$HOME\\\\\\\"a;b\"");
    EXPECT_EQ(TclWord("a\nb\r\tc\x01\x7f"), "\"a\\nb\\r\\tc\\u0001\\u007f\"");
    // Bytes above 127 pass through unchanged, which keeps UTF-8 names whole.
    EXPECT_EQ(TclWord("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
}

TEST(ParamTreeBuilders, ForwardSlashes) {
    EXPECT_EQ(ToForwardSlashes("C:\\sys\\vhdl_dir\\"), "C:/sys/vhdl_dir/");
    // A path that already has forward slashes comes back unchanged, so converting twice does no
    // harm.
    EXPECT_EQ(ToForwardSlashes("/already/fine/"), "/already/fine/");
}

}  // namespace
}  // namespace kestrova::testing

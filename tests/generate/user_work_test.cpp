// What generation must never do to the user's work, with the real installation: change the model
// it generates from, replace hardware or settings the user has edited, write over the user's C
// source, write through a link to a file outside the project, or start on a system that cannot
// be generated.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/core.h"
#include "document/document.h"
#include "generate/generate.h"
#include "generate/system_check.h"
#include "model/model.h"
#include "support/model_builders.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// Fixture that works with the installation from the source tree, on a copy of an example in a
// scratch folder. A test opens the example, generates, edits files or model as a user would, and
// generates again through Prepared. It then compares the files with the text it kept. FilesDir is
// a global, so TearDown must put it back.
class UserWorkTest : public testing::KestrovaTest {
  protected:
    void SetUp() override {
        KestrovaTest::SetUp();
        savedFilesDir_ = FilesDir;
        FilesDir = testing::SourceDir() + "/installation/files/";
    }
    void TearDown() override {
        FilesDir = savedFilesDir_;
        KestrovaTest::TearDown();
    }

    // A copy of the example in the scratch project folder, opened and prepared for a tool.
    CProject& Open(const std::string& example) {
        // The example is copied so that edits and generated files stay out of the source tree. The
        // copy does not overwrite, so a test that opens several examples must empty the folder in
        // between.
        for (const auto& entry : fs::directory_iterator(testing::SourceDir() + "/examples/" + example)) {
            fs::copy(entry.path(), project_.File(entry.path().filename().string()));
        }
        EXPECT_EQ(document_.OpenFile(project_.File(example + ".kpr")), 1) << LogText();
        return Prepared();
    }
    CProject& Prepared() {
        // Begins a command anew, as the user does from the menu: the C file and the model's
        // current state are taken up at this point. Changes made by a test therefore need a fresh
        // call before they are generated.
        CProject* root = BeginToolCommand(document_);
        EXPECT_NE(root, nullptr);
        return *root;
    }
    // Saves the document and returns the text, so that two states of the model can be compared as
    // files.
    std::string Saved(const std::string& name) {
        EXPECT_EQ(document_.SaveAs(project_.File(name)), 1) << LogText();
        return testing::ReadFile(project_.File(name));
    }
    // The function's VHDL file, which the user is expected to fill in; that is why it is treated
    // differently from the generated files around it.
    std::string Hardware() const { return project_.File("vhdl_dir/functions_dir/filter.vhd"); }
    static CFunction& Named(CProject& project, const std::string& name) {
        for (CFunction* f = project.functions; f != nullptr; f = f->next) {
            if (f->fname == name) return *f;
        }
        // Throwing makes a wrong name a clear test failure and lets the function return a
        // reference.
        throw std::runtime_error("no function " + name);
    }

    testing::ScratchDirectory project_;
    CKestrova2Doc document_;
    std::string savedFilesDir_;
};

// The project tree once overwrote nbfunction, which IsSubsystem reads: a slave whose processor
// runs only software then lost its functions at the next save.
TEST_F(UserWorkTest, GenerateThenSaveIsSaveAlone) {
    // The last row is no example folder of its own: it is the demo with step turned into software
    // below, so that the processor of ctl has no hardware function left.
    for (const std::string example : {"demo", "dsp", "plain", "demo-software-slave"}) {
        SCOPED_TRACE(example);
        const bool softwareSlave = example == "demo-software-slave";
        CProject& root = Open(softwareSlave ? "demo" : example);
        if (softwareSlave) {
            Named(*Named(root, "ctl").subproject, "step").hardware = 0;
        }
        // Saved after the change to step and before generation, so the sole difference between the
        // two saves is the generation itself.
        const std::string before = Saved("before.kpr");
        log_.Clear();
        ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
        ASSERT_EQ(GenerateC(Prepared()), 1) << LogText();
        // Compared byte for byte: a field that generation altered in the model and that is saved
        // shows up here.
        EXPECT_EQ(Saved("after.kpr"), before);
        const std::string log = LogText();
        const std::string slaveFile = "Generating " + project_.File("c_dir/ctl/src/ctl.cc");
        // The first and the last occurrence agree when the line appears once, and also when it is
        // missing, since both are then npos.
        EXPECT_EQ(log.find(slaveFile), log.rfind(slaveFile));  // once at most
        // remove_all deletes the folder as well, so it is made again; the next example is copied
        // into it, and left-over files would make that copy fail.
        fs::remove_all(project_.Path());
        fs::create_directories(project_.Path());
    }
}

TEST_F(UserWorkTest, EditedHardwareIsKeptAndANewSkeletonGoesBesideIt) {
    CProject& root = Open("demo");
    ASSERT_EQ(GenerateVhdl(root), 1) << LogText();
    const std::string skeleton = testing::ReadFile(Hardware());
    // Makes sure that the real template was used, so the test does not go on with an empty or
    // unrelated file.
    ASSERT_NE(skeleton.find("entity filter_function is"), std::string::npos);
    // A comment at the end changes the text but not the ports, so the file counts as edited while
    // its interface still fits.
    const std::string mine = skeleton + "-- my filter, 300 hours of work\n";
    project_.Write("vhdl_dir/functions_dir/filter.vhd", mine);

    // The interface is the same: the user's file stands, nothing beside it.
    ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
    EXPECT_EQ(testing::ReadFile(Hardware()), mine);
    // Neither a new skeleton nor an old copy may appear, as nothing about the interface has
    // changed.
    EXPECT_FALSE(fs::exists(Hardware() + ".new"));
    EXPECT_FALSE(fs::exists(Hardware() + "_old"));
    EXPECT_NE(LogText().find("Your own " + Hardware() + " is kept.\n"), std::string::npos);

    // A parameter changes direction: the ports differ, the user is told, the file still stands.
    Named(root, "filter").parameters->next->link.dir = 1;
    // Clears the earlier "is kept" line, so the warning found below belongs to this run.
    log_.Clear();
    ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
    EXPECT_EQ(testing::ReadFile(Hardware()), mine);
    const std::string updated = testing::ReadFile(Hardware() + ".new");
    // With direction 1, b is an input only, so the new skeleton has no output port p_b_o any more.
    EXPECT_EQ(updated.find("p_b_o"), std::string::npos);
    EXPECT_NE(LogText().find("WARNING:  your own " + Hardware() +
                             " is kept, but its ports no longer match"),
              std::string::npos);
    // Checked before back() is called, which must not be used on an empty list. The user gets a
    // prompt besides the log line, since the design does not fit until the file is adapted.
    ASSERT_FALSE(PromptTexts().empty());
    EXPECT_NE(PromptTexts().back().find(Hardware()), std::string::npos);
}

TEST_F(UserWorkTest, UntouchedSkeletonFollowsTheInterfaceUnlessReadOnly) {
    CProject& root = Open("demo");
    ASSERT_EQ(GenerateVhdl(root), 1) << LogText();
    const std::string first = testing::ReadFile(Hardware());
    // Changes b from direction 3 to 1 while the skeleton is exactly as generated, so nothing of
    // the user's can be lost by replacing it.
    Named(root, "filter").parameters->next->link.dir = 1;
    ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
    const std::string second = testing::ReadFile(Hardware());
    EXPECT_NE(second, first);
    // The replaced skeleton is kept under _old, and no .new file is made, as that is for files
    // that must stay.
    EXPECT_EQ(testing::ReadFile(Hardware() + "_old"), first);
    EXPECT_FALSE(fs::exists(Hardware() + ".new"));

    ::chmod(Hardware().c_str(), 0444);  // the user's way of saying "leave it"
    // Sets the direction back to 3, so the skeleton now wanted is the very first one; this lets
    // the .new file be compared with a known text.
    Named(root, "filter").parameters->next->link.dir = 3;
    ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
    // The file is untouched and would be replaced but for its permission, which is what this check
    // is about.
    EXPECT_EQ(testing::ReadFile(Hardware()), second);
    EXPECT_NE(LogText().find(Hardware() + " is read-only: kept as it is.\n"), std::string::npos);
    EXPECT_EQ(testing::ReadFile(Hardware() + ".new"), first);  // what the interface needs now
}

TEST_F(UserWorkTest, EditedSettingsAreKept) {
    CProject& root = Open("demo");
    ASSERT_EQ(GenerateVhdl(root), 1) << LogText();
    const std::string settings = project_.File("vhdl_dir/default_leonardo_settings.tcl");
    const std::string mine = testing::ReadFile(settings) + "set effort quick\n";
    project_.Write("vhdl_dir/default_leonardo_settings.tcl", mine);
    // Two runs in a row: the edited text must still count as the user's after a run that has
    // already met it and left it in place.
    ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
    ASSERT_EQ(GenerateVhdl(Prepared()), 1) << LogText();
    EXPECT_EQ(testing::ReadFile(settings), mine);
    // A kept settings file gets no companion of either kind, unlike the hardware file with changed
    // ports.
    EXPECT_FALSE(fs::exists(settings + "_old"));
    EXPECT_FALSE(fs::exists(settings + ".new"));
}

// A project file that names a C file in the place of the generated main program.
TEST_F(UserWorkTest, CSourceInThePlaceOfTheGeneratedOneIsNeverWritten) {
    Open("demo");
    const std::string source = testing::ReadFile(project_.File("demo.c"));
    // The user's source is put exactly where GenerateC writes the rewritten main program, so input
    // and output would be one file.
    const std::string kept = project_.Write("c_dir/src/demo.c", source);
    std::string file = testing::ReadFile(project_.File("demo.kpr"));
    // 15 is the length of "(c_file demo.c)". If the text were not there, replace would throw on
    // npos and not leave the project as it was.
    file.replace(file.find("(c_file demo.c)"), 15, "(c_file " + kept + ")");
    project_.Write("demo.kpr", file);
    // Opened again, because the first Open read the project file before it was changed.
    ASSERT_EQ(document_.OpenFile(project_.File("demo.kpr")), 1) << LogText();
    EXPECT_EQ(GenerateC(Prepared()), 0);
    EXPECT_EQ(testing::ReadFile(kept), source);
    // Checks the count before the first entry is read, and shows that one refusal gives one
    // prompt.
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_EQ(PromptTexts()[0], "Generate C would write " + kept + ", which is your C source " +
                                    kept + ". Kestrova never writes your sources: keep them out of " +
                                    project_.File("c_dir/") + ".");
}

// Every file C generation writes in a program's folder has one origin: the user's headers copied
// there and the programs may not take the names of the support files or of each other.
TEST_F(UserWorkTest, CFilesThatWouldLandOnEachOtherAreRefused) {
    CProject& root = Open("demo");
    // The unchanged demo has no clash, so whatever is found later comes from the edits below.
    EXPECT_TRUE(CSourceProblems(root).empty());
    project_.Write("kestrova.h", "typedef int mine_t;\n");
    project_.Write("demo.c", "#include \"kestrova.h\"\n" + testing::ReadFile(project_.File("demo.c")));
    // The slave's folder and main program take the function's name, so this one step makes
    // kestrova.c the name of a program and of a support file.
    Named(root, "ctl").fname = "kestrova";
    CProject& prepared = Prepared();
    // The header clashes in two places because it goes beside both programs. The slave's problems
    // come before the root's, and the comparison fixes that order too.
    const std::vector<std::string> expected = {
        "the main program in " + project_.File("c_dir/kestrova/src/") +
            " would be named kestrova.c, as Kestrova's support file there: rename it",
        "your " + project_.File("kestrova.h") + " would be copied over the support file " +
            project_.File("c_dir/kestrova/src/kestrova.h") + ": rename it",
        "your " + project_.File("kestrova.h") + " would be copied over the support file " +
            project_.File("c_dir/src/kestrova.h") + ": rename it",
    };
    EXPECT_EQ(CSourceProblems(prepared), expected);
    EXPECT_EQ(GenerateC(prepared), 0);
    // The refusal must come before the first support file is written, even in the root's folder,
    // where the program's name is fine.
    EXPECT_FALSE(fs::exists(project_.File("c_dir/src/kestrova.c")));
}

TEST_F(UserWorkTest, LinksInTheProjectAreReplacedNotWrittenThrough) {
    testing::ScratchDirectory outside;
    const std::string readme = outside.Write("notes.txt", "the user's notes");
    const std::string counter = outside.Write("counter.vhd", "the user's counter");
    CProject& root = Open("demo");
    // The links take names that generation writes itself: a text file in the C folder and a copied
    // component in the VHDL folder. Writing through them would change the files outside.
    fs::create_symlink(readme, root.c_dir + "README.txt");
    fs::create_symlink(counter, root.vhdl_dir + "counter.vhd");
    ASSERT_EQ(GenerateVhdl(root), 1) << LogText();
    ASSERT_EQ(GenerateC(Prepared()), 1) << LogText();
    // The targets must keep their text, while the names in the project are no longer links.
    EXPECT_EQ(testing::ReadFile(readme), "the user's notes");
    EXPECT_EQ(testing::ReadFile(counter), "the user's counter");
    EXPECT_FALSE(fs::is_symlink(root.c_dir + "README.txt"));
    EXPECT_FALSE(fs::is_symlink(root.vhdl_dir + "counter.vhd"));
}

TEST_F(UserWorkTest, FolderLinkedOutsideTheProjectIsRefused) {
    testing::ScratchDirectory outside;
    CProject& root = Open("demo");
    // The folder has to go first, since a link cannot be made under a name that exists.
    fs::remove_all(root.vhdl_dir);
    // The path is built without the trailing slash that vhdl_dir carries, as the link itself needs
    // a plain name.
    fs::create_directory_symlink(outside.Path(), project_.File("vhdl_dir"));
    EXPECT_EQ(GenerateVhdl(Prepared()), 0);
    // Folders made before the refusal are tolerated; a file at any depth is not.
    for (const auto& entry : fs::recursive_directory_iterator(outside.Path())) {
        EXPECT_TRUE(entry.is_directory()) << entry.path();  // no file written there
    }
    EXPECT_NE(LogText().find("outside the project folder"), std::string::npos);
}

// A system that cannot be generated is refused before the first file is written.
TEST_F(UserWorkTest, SystemThatCannotBeGeneratedWritesNothing) {
    CProject& root = Open("demo");
    // The slave's function now has the name that the root project already uses, so their files
    // would get the same names.
    Named(root, "ctl").fname = "root";  // its sub-project would be a second "root"
    CProject& prepared = Prepared();
    EXPECT_EQ(GenerateVhdl(prepared), 0);
    EXPECT_EQ(GenerateC(prepared), 0);
    // An iterator equal to the end iterator means that the folder is empty. The folder itself must
    // exist, or the constructor would throw.
    EXPECT_EQ(fs::directory_iterator(root.vhdl_dir + "functions_dir"), fs::directory_iterator());
    EXPECT_FALSE(fs::exists(root.vhdl_dir + "system.vhd"));
    EXPECT_FALSE(fs::exists(root.c_dir + "src"));
    // One prompt from each of the two commands; the first is then compared in full.
    ASSERT_EQ(PromptTexts().size(), 2u);
    EXPECT_EQ(PromptTexts()[0],
              "The system can not be generated:\n- the name root would be made twice: by the main "
              "processor and by the processor of the slave root");
}

// A row: how to build a faulty project, and how the problem report begins. build is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct ProblemCase {
    const char* name;
    void (*build)(CProject& root);
    const char* problem;  // the start of the one problem found
};

// Adds count hardware functions whose names alternate, starting with first: a count of 2 with
// "Fir" and "fir" gives one of each.
void BuildClashes(CProject& root, int count, const char* first, const char* second) {
    for (int i = 0; i < count; ++i) {
        testing::Function(root, i % 2 == 0 ? first : second, 1);
    }
}

// Each row must lead to exactly one problem, so the rest of the project it builds has to be in
// order.
const ProblemCase kProblems[] = {
    {"SameHardwareInRootAndSubsystem",
     [](CProject& root) {
         testing::Function(root, "fir", 1);
         CFunction* slave = testing::Function(root, "ctl", 1, 1);
         slave->subproject = new CProject;
         // The sub-project needs its name here because the report mentions it.
         slave->subproject->projname = "ctl";
         testing::Function(*slave->subproject, "fir", 1);
     },
     "the hardware function fir of project root has the name of the hardware function fir of "
     "project ctl"},
    {"NamesThatDifferInCaseOnly", [](CProject& root) { BuildClashes(root, 2, "Fir", "fir"); },
     "the name fir would be made twice: by the hardware function Fir of project root and by the "
     "hardware function fir of project root"},
    {"ParameterThatInjectsC",
     [](CProject& root) {
         // The name is no identifier but a piece of C that would end up in generated source, so it
         // is refused and quoted with its position.
         testing::Parameter(*testing::Function(root, "fir", 1), "x; system(\"rm\")");
     },
     "parameter 1 (\"x; system(\"rm\")\") of the hardware function fir of project root needs a "
     "name"},
    {"DuplicateParameters",
     [](CProject& root) {
         CFunction* f = testing::Function(root, "fir", 1);
         testing::Parameter(*f, "x");
         // VHDL does not tell upper from lower case, so x and X would be the same port.
         testing::Parameter(*f, "X");
     },
     "the parameters x and X of the hardware function fir of project root clash"},
    {"NameVhdlCannotTake", [](CProject& root) { testing::Function(root, "fir_", 1); },
     "the hardware function fir_ of project root needs a name that VHDL can take"},
    {"SlaveInTheProcessorsOwnFolder", [](CProject& root) { testing::Function(root, "src", 1, 1); },
     "the slave processor src of project root would get the folder"},
    {"WhatNoStubCarries",
     [](CProject& root) {
         testing::Function(root, "mag", 1)->outside_obstacles = {"its parameter z is whole"};
         // An obstacle for slaves on a function that is a hardware block: it must not be reported,
         // which leaves the one for mag.
         testing::Function(root, "fir", 1)->slave_obstacles = {"fine on a hardware block"};
     },
     "the hardware function mag of project root cannot run outside its processor: its parameter "
     "z is whole"},
    {"AnArrayOnASlave",
     [](CProject& root) {
         // The same kind of obstacle counts here, as fir is placed on a slave processor.
         testing::Function(root, "fir", 1, 1)->slave_obstacles = {"its parameter x points to 16"};
     },
     "the slave processor fir of project root cannot run on a slave processor: its parameter x"},
    {"AnArrayPassedAsOneWord",
     [](CProject& root) {
         // With the shared memory on, an array passed by reference is reached through its region,
         // so the 16 words of x are no problem. y has 4 words but is marked byvalue, so one word
         // would arrive, and it alone is reported.
         root.sharedram = 1;
         CFunction* fir = testing::Function(root, "fir", 1);
         testing::Parameter(*fir, "x", 3, 1)->words = 16;  // by reference: fine
         CParameter* y = testing::Parameter(*fir, "y", 3, 1);
         y->words = 4;
         y->byvalue = 1;
     },
     "the hardware function fir of project root cannot run outside its processor: its parameter "
     "y points to 4 elements, and one word reaches the block"},
    {"MoreFunctionsThanTheBusHasSlots",
     [](CProject& root) {
         // 128 functions, one more than the limit. Their numbers keep the names apart, so no name
         // clash is added to the report.
         for (int i = 0; i < 128; ++i) {
             testing::Function(root, "f" + std::to_string(i), 1);
         }
     },
     "project root places 128 functions outside its processor; at most 127 can be"},
};

class SystemProblemTest : public UserWorkTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(SystemProblemTest, IsFoundAndNamed) {
    CProject root;
    root.projname = "root";
    root.dir = project_.Path();
    GetParam().build(root);
    // The check reads the prepared model, as it does in a real command, so the sub-projects must
    // be set up first.
    PrepareSubprojects(root);
    const std::vector<std::string> problems = SystemProblems(root);
    // A fatal check on the count: it guards the index below and catches a row that stirs up a
    // second problem.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // The row gives the start of the message, so the rest may be worded freely; position 0 demands
    // a match at the beginning.
    EXPECT_EQ(problems[0].rfind(GetParam().problem, 0), 0u) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Rows, SystemProblemTest, ::testing::ValuesIn(kProblems),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserWorkTest, EveryExampleHasNoProblem) {
    for (const std::string example : {"demo", "dsp", "plain"}) {
        // The counterpart of the table: real projects must pass the same checks without a report.
        EXPECT_TRUE(SystemProblems(Open(example)).empty()) << example;
        fs::remove_all(project_.Path());
        fs::create_directories(project_.Path());
    }
}

}  // namespace
}  // namespace kestrova

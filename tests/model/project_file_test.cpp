/*
 * Takes the demo system through the project format in both directions: BuildProjectList and
 * ListFile write a model as text, and ListFile and ReadProject turn text back into a model.
 * demo.kpr is the reference for the written bytes, and the failure tables each edit one element of
 * it. Syntax errors go to the log, while missing keys and bad values show as prompts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/model.h"
#include "model_fixtures.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

std::string WriteProject(const CProject& project) {
    std::ostringstream out;
    ListFile().Write(out, *BuildProjectList(project));
    return out.str();
}

std::string DemoFile() {
    return testing::ReadFile(testing::SourceDir() + "/tests/model/data/demo.kpr");
}

class ProjectFileTest : public testing::KestrovaTest {
  protected:
    // Reads the text into a new project; none when the list syntax or the project fails.
    std::unique_ptr<CProject> ReadText(const std::string& text) {
        std::unique_ptr<ListNode> tree = ListFile().Read(text, "p.kpr");
        if (!tree)
            return nullptr;
        auto project = std::make_unique<CProject>();
        if (!ReadProject(*tree, *project))
            return nullptr;
        return project;
    }
};

TEST_F(ProjectFileTest, WorkedExampleIsWrittenByteForByte) {
    auto root = testing::MakeDemoProject();
    // Compares every byte, so key order, line ends and quoting all count.
    EXPECT_EQ(WriteProject(*root), DemoFile());
    EXPECT_TRUE(LogText().empty());
}

TEST_F(ProjectFileTest, WorkedExampleReadsBackToTheSameModel) {
    std::unique_ptr<CProject> project = ReadText(DemoFile());
    ASSERT_NE(project, nullptr) << LogText();
    EXPECT_TRUE(LogText().empty());
    EXPECT_TRUE(PromptTexts().empty());
    // "/" is an atom character here, so vhdl_dir reads whole.
    EXPECT_EQ(project->vhdl_dir, "C:/work/demo/vhdl_dir/");
    EXPECT_EQ(project->nbfunction, 3);
    const CFunction* filter = project->functions;
    EXPECT_EQ(filter->project, project.get());
    EXPECT_EQ(filter->parameters->next->byvalue, 0);
    EXPECT_EQ(filter->parameters->next->link.editable, 1);
    EXPECT_EQ(filter->parameters->next->link.dir, 3);
    const CFunction* ctl = filter->next;
    ASSERT_TRUE(ctl->IsSubsystem());
    EXPECT_EQ(ctl->subproject->projname, "ctl");
    EXPECT_EQ(ctl->subproject->functions->fname, "step");
    // Written again it is the same file, backslash paths and all.
    project->vhdl_dir = "C:\\work\\demo\\vhdl_dir\\";
    ctl->subproject->vhdl_dir = project->vhdl_dir;
    EXPECT_EQ(WriteProject(*project), DemoFile());
}

TEST_F(ProjectFileTest, LinuxPathsAndOddValuesSurviveARoundTrip) {
    auto root = testing::MakeDemoProject();
    // Spaces and double quotes force the path into quotes with the inner ones doubled, and the
    // empty version must be written as a quoted empty atom to count as present.
    root->c_file = "/home/ann/my \"designs\"/prog.c";
    root->dir = "/home/ann/my \"designs\"/";
    root->version = "";
    root->functions->number = -7;
    std::unique_ptr<CProject> back = ReadText(WriteProject(*root));
    ASSERT_NE(back, nullptr) << LogText();
    EXPECT_EQ(back->c_file, root->c_file);
    EXPECT_EQ(back->dir, root->dir);
    EXPECT_EQ(back->version, "");
    EXPECT_EQ(back->functions->number, -7);
    EXPECT_EQ(WriteProject(*back), WriteProject(*root));
}

struct MissingKeyCase {
    const char* name;
    const char* removed;  // an element to take out of the worked example
    const char* message;
};

class MissingKeyTest : public ProjectFileTest,
                       public ::testing::WithParamInterface<MissingKeyCase> {};

TEST_P(MissingKeyTest, FailsWithItsMessage) {
    std::string text = DemoFile();
    // find gives the first match, so a key that occurs several times is removed from the first
    // element that has it: "(hardware 1)" goes from filter, not from ctl. The assertion stops the
    // test when the demo no longer holds the exact text.
    const size_t at = text.find(GetParam().removed);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, std::string(GetParam().removed).size());
    EXPECT_EQ(ReadText(text), nullptr);
    // Exactly one prompt is expected, so reading must stop at the first missing key.
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MissingKeyTest,
    ::testing::Values(MissingKeyCase{"Version", "(version 1.0)", "Missing version"},
                      MissingKeyCase{"CFile", "(c_file C:\\work\\demo\\prog.c)", "Missing c_file"},
                      MissingKeyCase{"Dir", "(dir C:\\work\\demo\\)", "Missing dir"},
                      MissingKeyCase{"Sharedram", "(sharedram 0)", "Missing sharedram"},
                      MissingKeyCase{"Fname", "(fname filter)", "Missing fname"},
                      MissingKeyCase{"Fplace", "(fplace 0)", "Missing fplace"},
                      MissingKeyCase{"Number", "(number 1)", "Missing number"},
                      MissingKeyCase{"Hardware", "(hardware 1)", "Missing hardware"},
                      MissingKeyCase{"Onnios", "(onnios 0)", "Missing onnios"},
                      MissingKeyCase{"Subsystem", "(subsystem 0)", "Missing subsystem"},
                      MissingKeyCase{"Nbparameter", "(nbparameter 2)", "Missing nbparameter"},
                      MissingKeyCase{"Pname", "(pname a)", "Missing pname"},
                      MissingKeyCase{"Size", "(size 16)", "Missing size"},
                      // the parameter's dir is reported under another name
                      MissingKeyCase{"Pdir", "(dir 1)", "Missing pdir"},
                      MissingKeyCase{"Addr", "(addr 0)", "Missing addr"},
                      MissingKeyCase{"Asterix", "(asterix 0)", "Missing asterix"},
                      MissingKeyCase{"Pplace", "(pplace 1)", "Missing pplace"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadValueCase {
    const char* name;
    const char* from;
    const char* to;
    const char* message;
};

class BadValueTest : public ProjectFileTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, FailsWithItsMessage) {
    std::string text = DemoFile();
    const size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    EXPECT_EQ(ReadText(text), nullptr);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{GetParam().message});
}

// In SubsystemWithoutProject the new keys stand before step's own subsystem and onnios, and the
// first of repeated keys wins, so step claims a subproject that it does not have. In
// SubsystemOfAPlainBlock the first "(onnios 1)" is ctl's, as filter has onnios 0, so ctl still has
// its subproject but may no longer hold one. The name cases put a value that is not a C identifier
// where one is required.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValueTest,
    ::testing::Values(
        BadValueCase{"SubsystemWithoutProject", "(fname step)",
                     "(fname step) (subsystem 1) (onnios 1)", "Missing subproject"},
        BadValueCase{"FnameNotAnIdentifier", "(fname filter)", "(fname \"../../etc/x\")",
                     "Invalid fname"},
        BadValueCase{"FnameStartsWithDigit", "(fname filter)", "(fname 9lives)", "Invalid fname"},
        BadValueCase{"ProjnameNotAnIdentifier", "(projname ctl)", "(projname a/b)",
                     "Invalid projname"},
        // A parameter name goes into the generated C and VHDL as it stands.
        BadValueCase{"PnameThatInjectsC", "(pname a)", "(pname \"a; system(\"\"rm -rf ~\"\");\")",
                     "Invalid pname"},
        BadValueCase{"PnameWithALineBreak", "(pname a)", "(pname \"a\r\nb\")", "Invalid pname"},
        BadValueCase{"SubsystemOfAPlainBlock", "(onnios 1)", "(onnios 0)",
                     "Invalid subsystem: only a function with onnios 1 can hold a subproject"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFileTest, LenientWhereTheFormatAllows) {
    // keys in any order, unknown elements, extra atoms and repeated keys are passed over
    std::unique_ptr<CProject> p = ReadText(
        "(project (sharedram 1 extra) (colour blue) (dir /d/) (c_file /d/p.c) (version 2) "
        "(projname \"\") (version 3) (function (nbparameter 0) (sharedram 0) (subsystem 0) "
        "(onnios 0) (hardware 0) (number 12abc) (fplace -3) (fname f)))");
    ASSERT_NE(p, nullptr) << LogText();
    // Of the two versions the first wins, so 2 is kept. A number is read up to the first character
    // that does not fit, so 12abc gives 12 below. The empty projname is accepted.
    EXPECT_EQ(p->version, "2");
    EXPECT_EQ(p->sharedram, 1);
    EXPECT_EQ(p->functions->number, 12);
    EXPECT_EQ(p->functions->fplace, -3);
    EXPECT_EQ(p->nbfunction, 1);
}

// The value exceeds even 64 bits, and the result is the largest signed 32-bit number instead of a
// wrapped one. The text also shows that a project needs neither projname nor functions.
TEST_F(ProjectFileTest, NumbersOutsideThirtyTwoBitsSaturate) {
    std::unique_ptr<CProject> p =
        ReadText("(project (version 1) (dir d) (c_file c) (sharedram 99999999999999999999))");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sharedram, 2147483647);
}

// A list that does not start with project fails without a prompt, unlike a missing key, so a
// caller cannot count on a message.
TEST_F(ProjectFileTest, FirstElementMustBeProject) {
    EXPECT_EQ(ReadText("(function (fname f))"), nullptr);
    EXPECT_TRUE(PromptTexts().empty());
}

// The empty string is no identifier, so the reader, which accepts an empty projname, must treat
// that case apart from this check.
TEST(IsCIdentifier, Cases) {
    EXPECT_TRUE(IsCIdentifier("_a9"));
    EXPECT_FALSE(IsCIdentifier(""));
    EXPECT_FALSE(IsCIdentifier("9a"));
    EXPECT_FALSE(IsCIdentifier("a-b"));
    EXPECT_FALSE(IsCIdentifier("a.b"));
}

}  // namespace
}  // namespace kestrova

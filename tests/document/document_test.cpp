#include <gtest/gtest.h>

#include <filesystem>

#include "document/document.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

std::string DemoFile() {
    return testing::ReadFile(testing::SourceDir() + "/tests/model/data/demo.kpr");
}

// A project file whose directories point at the scratch directory, as Kestrova writes it there.
std::string ProjectFileIn(const std::string& directory) {
    std::string text = DemoFile();
    for (const std::string from : {"C:\\work\\demo\\", "C:/work/demo/"}) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), directory);
            at += directory.size();
        }
    }
    return text;
}

class DocumentTest : public testing::KestrovaTest {
  protected:
    void SetUp() override {
        KestrovaTest::SetUp();
        document_.onRecentFile = [this](const std::string& path) { recent_.push_back(path); };
    }
    std::string WriteProjectFile(const std::string& name) {
        return scratch_.Write(name, ProjectFileIn(scratch_.Path()));
    }

    testing::ScratchInstallation installation_;
    testing::ScratchDirectory scratch_;
    CKestrova2Doc document_;
    std::vector<std::string> recent_;
};

TEST_F(DocumentTest, OpensAProjectFileFromADirectoryWithADot) {
    const std::string path = WriteProjectFile("my.designs/prog.kpr");
    ASSERT_EQ(document_.OpenFile(path), 1) << LogText();
    EXPECT_EQ(document_.State(), DocumentState::kOpen);
    EXPECT_EQ(document_.project->projname, "root");
    EXPECT_EQ(document_.project->functions->fname, "filter");
    EXPECT_EQ(document_.PathName(), path);
    EXPECT_EQ(document_.Title(), "prog.kpr");
    EXPECT_EQ(recent_, std::vector<std::string>{path});
    EXPECT_TRUE(PromptTexts().empty());
}

TEST_F(DocumentTest, RelativePathIsMadeAbsolute) {
    WriteProjectFile("prog.kpr");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.Path());
    const int opened = document_.OpenFile("prog.kpr");
    std::filesystem::current_path(cwd);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(document_.PathName(), scratch_.Path() + "prog.kpr");
}

TEST_F(DocumentTest, ProjnameIsAlwaysRoot) {
    std::string text = ProjectFileIn(scratch_.Path());
    text.replace(text.find("(projname root)"), 15, "(projname other)");
    ASSERT_EQ(document_.OpenFile(scratch_.Write("p.kpr", text)), 1);
    EXPECT_EQ(document_.project->projname, "root");
}

struct OpenFailureCase {
    const char* name;
    const char* fileName;
    const char* content;  // none: the file is not there
    std::vector<std::string> prompts;  // "%s" stands for the file's path
    const char* logged;                 // what the log then holds
};

class OpenFailureTest : public DocumentTest,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

// An open is all or nothing: the document that was open stays open, unchanged, and saves as it
// did; a first open that fails leaves the document empty.
TEST_P(OpenFailureTest, LeavesTheDocumentAsItWas) {
    const OpenFailureCase& c = GetParam();
    const std::string path =
        c.content != nullptr ? scratch_.Write(c.fileName, c.content) : scratch_.File(c.fileName);
    std::vector<std::string> prompts;
    for (std::string prompt : c.prompts) {
        if (const size_t at = prompt.find("%s"); at != std::string::npos) {
            prompt.replace(at, 2, path);
        }
        prompts.push_back(prompt);
    }

    CKestrova2Doc fresh;
    EXPECT_EQ(fresh.OpenFile(path), 0);
    EXPECT_EQ(fresh.State(), DocumentState::kEmpty);
    EXPECT_EQ(fresh.project, nullptr);
    EXPECT_EQ(fresh.PathName(), "");

    const std::string demo = WriteProjectFile("demo.kpr");
    ASSERT_EQ(document_.OpenFile(demo), 1);
    const std::string saved = testing::ReadFile(demo);
    const CProject* project = document_.project.get();
    log_.Clear();
    prompts_.Clear();
    EXPECT_EQ(document_.OpenFile(path), 0);
    EXPECT_EQ(PromptTexts(), prompts);
    EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
    EXPECT_EQ(document_.State(), DocumentState::kOpen);
    EXPECT_EQ(document_.project.get(), project);
    EXPECT_EQ(document_.PathName(), demo);
    ASSERT_EQ(document_.SaveAs(document_.PathName()), 1);
    EXPECT_EQ(testing::ReadFile(demo), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailureTest,
    ::testing::Values(
        // the comparison is exact, case included
        OpenFailureCase{"UpperCaseExtension",
                        "PROG.KPR",
                        "(project)",
                        {"File Extension not recognized (should be .c or .kpr): %s"},
                        ""},
        OpenFailureCase{"NoExtension",
                        "prog",
                        "(project)",
                        {"File Extension not recognized (should be .c or .kpr): %s"},
                        ""},
        OpenFailureCase{"MissingProject",
                        "missing.kpr",
                        nullptr,
                        {"Can not open file %s: No such file or directory"},
                        ""},
        OpenFailureCase{"MissingSource",
                        "missing.c",
                        nullptr,
                        {"Can not open file %s: No such file or directory"},
                        ""},
        OpenFailureCase{"SourceThatDoesNotParse",
                        "broken.c",
                        "void f(void) { x = ; }\n",
                        {"Error at line 1: ;\n", "Can not get program: %s"},
                        "buf length: "},
        OpenFailureCase{"SyntaxError",
                        "bad.kpr",
                        "(project (version 1)",
                        {},
                        "ERROR:  in file bad.kpr at line 1: right parenthesis missing\n"},
        // The ")" closed the project early; what followed was once dropped without a word.
        OpenFailureCase{"StrayParenthesis",
                        "stray.kpr",
                        "(project (version 1.0) (c_file p.c) (dir ./) (sharedram 0))\r\n"
                        "  (function (fname f) (number 1) (fplace 0) (hardware 0) (onnios 0)\r\n"
                        "   (subsystem 0) (sharedram 0) (nbparameter 0)))\r\n",
                        {},
                        "ERROR:  in file stray.kpr at line 2: text after the end of the project's "
                        "list: a further list\n"},
        OpenFailureCase{"MissingKey",
                        "key.kpr",
                        "(project (version 1) (dir d))",
                        {"Missing c_file", "Project not created: %s"},
                        ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading these once threw out of the stream and ended the program.
TEST_F(DocumentTest, UnreadableFilesAreMessagesNotCrashes) {
    std::filesystem::create_directory(scratch_.File("d.kpr"));
    std::filesystem::create_directory(scratch_.File("d.c"));
    std::filesystem::create_symlink("/proc/self/mem", scratch_.File("io.kpr"));  // reads give EIO
    for (const char* name : {"d.kpr", "d.c", "io.kpr"}) {
        EXPECT_EQ(document_.OpenFile(scratch_.File(name)), 0) << name;
        EXPECT_EQ(PromptTexts().back().rfind("Can not open file " + scratch_.File(name) + ": ", 0),
                  0u)
            << name;
        EXPECT_EQ(document_.State(), DocumentState::kEmpty) << name;
    }
}

TEST_F(DocumentTest, ReloadAsksBeforeDiscardingChanges) {
    const std::string path = WriteProjectFile("prog.kpr");
    ASSERT_EQ(document_.OpenFile(path), 1);
    document_.project->functions->hardware = 0;
    document_.SetModified(true);
    prompts_.SetAnswer(false);
    EXPECT_EQ(document_.Reload(), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Discard the changes to prog.kpr?"});
    EXPECT_EQ(document_.project->functions->hardware, 0);
    EXPECT_TRUE(document_.IsModified());

    prompts_.SetAnswer(true);
    EXPECT_EQ(document_.Reload(), 1);
    EXPECT_EQ(document_.project->functions->hardware, 1);
    EXPECT_FALSE(document_.IsModified());

    prompts_.Clear();
    EXPECT_EQ(document_.Reload(), 1);  // nothing to lose: no question
    EXPECT_TRUE(PromptTexts().empty());
}

// Saving a document opened from prog.c writes prog.kpr; a prog.kpr that this document was not
// read from is someone's partition, replaced only when the user says so.
TEST_F(DocumentTest, SavingFromACSourceAsksBeforeReplacingAnotherProject) {
    const std::string source = scratch_.Write("prog.c", "void f(void) {}\n");
    const std::string handMade = scratch_.Write("prog.kpr", "a hand-made partition");
    ASSERT_EQ(document_.OpenFile(source), 1);
    EXPECT_EQ(document_.ProjectFileAtRisk(source), handMade);
    prompts_.SetAnswer(false);
    EXPECT_EQ(document_.SaveAs(source), 0);
    EXPECT_EQ(testing::ReadFile(handMade), "a hand-made partition");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{
                                 handMade + " holds a project that this document was not read "
                                            "from. Replace it?"});
    EXPECT_EQ(document_.PathName(), source);

    prompts_.Clear();
    EXPECT_EQ(document_.SaveAs(source, true), 1);  // the user confirmed elsewhere
    EXPECT_TRUE(PromptTexts().empty());
    EXPECT_EQ(document_.PathName(), handMade);
    EXPECT_EQ(document_.ProjectFileAtRisk(source), "");  // now it is this document's own
    EXPECT_EQ(document_.SaveAs(handMade), 1);
    EXPECT_TRUE(PromptTexts().empty());
}

// A project file written elsewhere names folders that do not exist here.
TEST_F(DocumentTest, MovedProjectTakesTheProjectFilesFolder) {
    const std::string moved = scratch_.Path() + "moved/";
    scratch_.Write("moved/prog.c", "void f(void) {}\n");
    const std::string path = scratch_.Write("moved/prog.kpr", DemoFile());
    ASSERT_EQ(document_.OpenFile(path), 1);
    EXPECT_EQ(document_.project->dir, moved);
    EXPECT_EQ(document_.project->c_file, moved + "prog.c");
    EXPECT_EQ(LogText(),
              "The project's folder C:\\work\\demo\\ does not exist here; the project file's "
              "folder " + moved + " is used, with the C file " + moved + "prog.c\n");
    ASSERT_EQ(document_.SaveAs(path), 1);
    EXPECT_TRUE(std::filesystem::is_directory(moved + "c_dir"));
    EXPECT_EQ(document_.project->functions->next->subproject->c_dir, moved + "c_dir/ctl/");
    EXPECT_FALSE(std::filesystem::exists("C:\\work\\demo\\c_dir"));

    // Without the C file beside it, the file's own paths stand.
    const std::string alone = scratch_.Write("alone/prog.kpr", DemoFile());
    ASSERT_EQ(document_.OpenFile(alone), 1);
    EXPECT_EQ(document_.project->dir, "C:\\work\\demo\\");
}

// A relative folder or C file of a project file is taken from the project file's folder, whatever
// the current directory is, then and later: a copy of a project works where it was copied to.
TEST_F(DocumentTest, RelativePathsAreTakenFromTheProjectFilesFolder) {
    std::string relative = DemoFile();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"C:\\work\\demo\\prog.c", "prog.c"},
                                   {"C:\\work\\demo\\", "./"},
                                   {"C:/work/demo/vhdl_dir/", "vhdl_dir/"}}) {
        for (size_t at; (at = relative.find(from)) != std::string::npos;) {
            relative.replace(at, from.size(), to);
        }
    }
    scratch_.Write("copy/prog.c", "void f(void) {}\n");
    scratch_.Write("prog.c", "void elsewhere(void) {}\n");  // in the current directory: not it
    const std::string path = scratch_.Write("copy/prog.kpr", relative);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.Path());
    const int opened = document_.OpenFile(path);
    std::filesystem::current_path(cwd);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(document_.project->dir, scratch_.Path() + "copy/");
    EXPECT_EQ(document_.project->c_file, scratch_.Path() + "copy/prog.c");
    EXPECT_EQ(LogText(), "");  // nothing was relocated: the file's own paths say it
}

// A project saved with absolute paths, then copied with its C file: the copy works on itself, not
// on the original, which stays as it was.
TEST_F(DocumentTest, CopiedProjectWorksInTheCopy) {
    scratch_.Write("original/prog.c", "void f(void) {}\n");
    const std::string original = scratch_.Path() + "original/";
    std::string text = ProjectFileIn(original);
    const std::string copy = scratch_.Path() + "copy/";
    scratch_.Write("copy/prog.c", "void f(void) {}\n");
    const std::string path = scratch_.Write("copy/prog.kpr", text);
    ASSERT_EQ(document_.OpenFile(path), 1) << LogText();
    EXPECT_EQ(document_.project->dir, copy);
    EXPECT_EQ(document_.project->c_file, copy + "prog.c");
    EXPECT_NE(LogText().find("its own folder " + copy + " holds its C file"), std::string::npos);
    ASSERT_EQ(document_.SaveAs(path), 1);
    EXPECT_TRUE(std::filesystem::is_directory(copy + "c_dir"));
    EXPECT_FALSE(std::filesystem::exists(original + "c_dir"));

    // The original opens on itself, and a project file kept apart from its C file stays as named.
    log_.Clear();
    ASSERT_EQ(document_.OpenFile(scratch_.Write("original/prog.kpr", text)), 1);
    EXPECT_EQ(document_.project->dir, original);
    ASSERT_EQ(document_.OpenFile(scratch_.Write("elsewhere/prog.kpr", text)), 1);
    EXPECT_EQ(document_.project->dir, original);
    EXPECT_EQ(LogText(), "");
}

TEST_F(DocumentTest, DeeplyNestedFileFailsCleanly) {
    const std::string path = scratch_.Write("deep.kpr", std::string(1000000, '('));
    EXPECT_EQ(document_.OpenFile(path), 0);
    EXPECT_EQ(document_.State(), DocumentState::kEmpty);
    EXPECT_NE(LogText().find("lists nested more than 1000 deep"), std::string::npos);
}

TEST_F(DocumentTest, SaveWritesTheSameBytesExceptDerivedDirectories) {
    const std::string path = WriteProjectFile("prog.kpr");
    ASSERT_EQ(document_.OpenFile(path), 1);
    ASSERT_EQ(document_.SaveAs(scratch_.File("copy.kpr")), 1);
    std::string expected = ProjectFileIn(scratch_.Path());
    // vhdl_dir is derived again from dir when saving
    const std::string vhdl = scratch_.Path() + "vhdl_dir/";
    EXPECT_NE(expected.find("(vhdl_dir " + vhdl + ")"), std::string::npos);
    EXPECT_EQ(testing::ReadFile(scratch_.File("copy.kpr")), expected);
    EXPECT_EQ(document_.PathName(), scratch_.File("copy.kpr"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch_.Path() + "quartus_dir"));
}

TEST_F(DocumentTest, SavingUnderACNameWritesTheProjectFileBesideIt) {
    ASSERT_EQ(document_.OpenFile(WriteProjectFile("prog.kpr")), 1);
    const std::string cFile = scratch_.Write("src.d/prog.c", "void f(void) {}\n");
    ASSERT_EQ(document_.SaveAs(cFile), 1);
    EXPECT_EQ(testing::ReadFile(cFile), "void f(void) {}\n");
    EXPECT_TRUE(std::filesystem::exists(scratch_.Path() + "src.d/prog.kpr"));
    EXPECT_EQ(document_.PathName(), scratch_.Path() + "src.d/prog.kpr");
    EXPECT_EQ(recent_.back(), scratch_.Path() + "src.d/prog.kpr");
}

TEST_F(DocumentTest, OtherExtensionsAreWrittenAsNamed) {
    ASSERT_EQ(document_.OpenFile(WriteProjectFile("prog.kpr")), 1);
    EXPECT_EQ(document_.SaveAs(scratch_.File("backup")), 1);
    EXPECT_EQ(document_.SaveAs(scratch_.File("backup.txt")), 1);
    EXPECT_TRUE(std::filesystem::exists(scratch_.File("backup")));
    EXPECT_TRUE(std::filesystem::exists(scratch_.File("backup.txt")));
}

TEST_F(DocumentTest, FailedSaveKeepsTheEarlierFile) {
    const std::string path = WriteProjectFile("prog.kpr");
    ASSERT_EQ(document_.OpenFile(path), 1);
    EXPECT_EQ(document_.SaveAs(scratch_.Path() + "none/x.kpr"), 0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Error while creating file " + scratch_.Path() +
                                                      "none/x.kpr: No such file or directory"});
    std::filesystem::create_directories(scratch_.Path() + "taken.kpr/inside");
    EXPECT_EQ(document_.SaveAs(scratch_.Path() + "taken.kpr"), 0);
    EXPECT_EQ(PromptTexts().back(),
              "Error while creating file " + scratch_.Path() + "taken.kpr: Is a directory");
    EXPECT_EQ(document_.SaveAs("/dev/full"), 0);
    EXPECT_EQ(PromptTexts().back(), "Error while writing file /dev/full: No space left on device; "
                                    "the earlier file is unchanged");
    EXPECT_EQ(document_.PathName(), path);
}

TEST_F(DocumentTest, SaveWithoutProjectWritesNothing) {
    EXPECT_EQ(document_.SaveAs(scratch_.File("x.kpr")), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("x.kpr")));
}

TEST_F(DocumentTest, ReloadRestoresTheLastSavedState) {
    ASSERT_EQ(document_.OpenFile(WriteProjectFile("prog.kpr")), 1);
    document_.project->functions->hardware = 0;
    ASSERT_EQ(document_.Reload(), 1);
    EXPECT_EQ(document_.project->functions->hardware, 1);
    EXPECT_EQ(recent_.size(), 1u);  // reload is not an open of the framework
}

TEST_F(DocumentTest, SharedMemoryChoiceSurvivesSaveAndOpen) {
    const std::string path = WriteProjectFile("prog.kpr");
    ASSERT_EQ(document_.OpenFile(path), 1);
    EXPECT_EQ(document_.memory->shared, 0);
    document_.memory->shared = 1;
    ASSERT_EQ(document_.SaveAs(path), 1);
    ASSERT_EQ(document_.Reload(), 1);
    EXPECT_EQ(document_.memory->shared, 1);
    EXPECT_EQ(document_.project->sharedram, 1);
}

TEST_F(DocumentTest, NewForgetsTheNameAndKeepsTheDiagram) {
    ASSERT_EQ(document_.OpenFile(WriteProjectFile("prog.kpr")), 1);
    EXPECT_EQ(document_.OnNewDocument(), 1);
    EXPECT_EQ(document_.PathName(), "");
    EXPECT_NE(document_.project, nullptr);
    EXPECT_EQ(document_.Reload(), 0);
}

TEST_F(DocumentTest, CloseDeletesEverything) {
    const int before = ObjectList.Count();
    ASSERT_EQ(document_.OpenFile(WriteProjectFile("prog.kpr")), 1);
    document_.OnCloseDocument();
    EXPECT_EQ(document_.State(), DocumentState::kClosed);
    EXPECT_EQ(document_.project, nullptr);
    EXPECT_EQ(ObjectList.Count(), before);
}

}  // namespace
}  // namespace kestrova

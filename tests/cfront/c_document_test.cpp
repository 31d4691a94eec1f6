#include <gtest/gtest.h>

#include <string>

#include "cfront_test_support.h"
#include "document/document.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

using Strings = std::vector<std::string>;

class CDocument : public KestrovaTest {
protected:
    Strings FunctionNames() const {
        Strings names;
        for (const CFunction* f = document_.project->functions; f != nullptr; f = f->next) {
            names.push_back(f->fname);
        }
        return names;
    }

    ScratchDirectory scratch_;
    CKestrova2Doc document_;
};

TEST_F(CDocument, OpensFromADirectoryWithADot) {
    const std::string path = scratch_.Write("v1.2/prog.c", "void a(int *x) {}\r\nint b(void) {}\r\nvoid c(void) {}\r\n");
    ASSERT_EQ(document_.OpenFile(path), 1);
    EXPECT_EQ(document_.State(), DocumentState::kOpen);
    EXPECT_EQ(FunctionNames(), (Strings{"a", "c"}));
    EXPECT_EQ(document_.project->c_file, path);
    EXPECT_EQ(document_.project->dir, scratch_.Path() + "v1.2/");
    EXPECT_EQ(document_.project->projname, "root");
    ASSERT_TRUE(document_.program);
    EXPECT_EQ(document_.program->functions.size(), 3u);
    EXPECT_EQ(document_.PathName(), path);
    EXPECT_TRUE(PromptTexts().empty());
}

TEST_F(CDocument, ExtensionIsCaseSensitive) {
    const std::string path = scratch_.Write("PROG.C", "void a(void) {}\n");
    EXPECT_EQ(document_.OpenFile(path), 0);
    EXPECT_EQ(PromptTexts(),
              Strings{"File Extension not recognized (should be .c or .kpr): " + path});
}

TEST_F(CDocument, MissingFile) {
    EXPECT_EQ(document_.OpenFile(scratch_.File("none.c")), 0);
    EXPECT_EQ(PromptTexts(),
              Strings{"Can not open file " + scratch_.File("none.c") + ": No such file or directory"});
    EXPECT_EQ(document_.State(), DocumentState::kEmpty);
    EXPECT_FALSE(document_.project || document_.memory || document_.program);
}

// The log shows what the parse took, up to the token it failed on.
TEST_F(CDocument, UnparsableFileLogsTheCapturedText) {
    const std::string path = scratch_.Write("prog.c", "void a(void) {}\r\nint b( {\r\nint c;\r\n");
    EXPECT_EQ(document_.OpenFile(path), 0);
    EXPECT_EQ(PromptTexts(), (Strings{"Error at line 2: {\n", "Can not get program: " + path}));
    EXPECT_EQ(LogText(), "Error: " + path +
                             ":2:8: the C parser stops at \"{\"\nint b( {\n       ^\n"
                             "buf length: 24\n\nvoid a(void) {}\nint b( {");
    EXPECT_EQ(document_.State(), DocumentState::kEmpty);
    EXPECT_EQ(document_.project, nullptr);
}

TEST_F(CDocument, OnlyValueFunctionsGiveAnEmptyProject) {
    ASSERT_EQ(document_.OpenFile(scratch_.Write("prog.c", "int main(void) { return 0; }\n")), 1);
    EXPECT_EQ(document_.project->functions, nullptr);
}

TEST_F(CDocument, SaveWritesTheProjectBesideTheSource) {
    const std::string source = "void a(void) {}\n";
    const std::string path = scratch_.Write("prog.c", source);
    ASSERT_EQ(document_.OpenFile(path), 1);
    ASSERT_EQ(document_.SaveAs(path), 1);
    EXPECT_EQ(document_.PathName(), scratch_.File("prog.kpr"));
    EXPECT_EQ(ReadFile(path), source);
    EXPECT_NE(ReadFile(scratch_.File("prog.kpr")).find("fname"), std::string::npos);
}

TEST_F(CDocument, ReloadParsesAgainAndDropsPlacements) {
    const std::string path = scratch_.Write("prog.c", "void a(void) {}\nvoid b(void) {}\n");
    ASSERT_EQ(document_.OpenFile(path), 1);
    document_.project->functions->hardware = 1;
    scratch_.Write("prog.c", "void a(void) {}\nvoid b(void) {}\nvoid c(void) {}\n");
    ASSERT_EQ(document_.Reload(), 1);
    EXPECT_EQ(FunctionNames(), (Strings{"a", "b", "c"}));
    EXPECT_EQ(document_.project->functions->hardware, 0);
}

TEST_F(CDocument, ClosingDeletesTheProgram) {
    ASSERT_EQ(document_.OpenFile(scratch_.Write("prog.c", "void a(void) {}\n")), 1);
    document_.OnCloseDocument();
    EXPECT_FALSE(document_.program);
}

}  // namespace
}  // namespace kestrova::testing

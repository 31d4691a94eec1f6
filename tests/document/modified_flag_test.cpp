// The modified flag: set by whoever changes the model, cleared by every operation that makes the
// document equal to a file or to nothing, and kept by one that fails to write.
#include <gtest/gtest.h>

#include <functional>

#include "document/document.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

class ModifiedFlagTest : public testing::KestrovaTest {
  public:  // the table's operations reach the fixture from outside
    void SetUp() override {
        KestrovaTest::SetUp();
        // With its C file beside it the project moves here, and a save's directories with it.
        scratch_.Write("prog.c", "void f(void) {}\n");
        path_ = scratch_.Write("prog.kpr", testing::ReadFile(testing::SourceDir() +
                                                              "/tests/model/data/demo.kpr"));
        ASSERT_EQ(document_.OpenFile(path_), 1) << LogText();
        document_.SetModified(true);
    }

    void Answer(bool yes) { prompts_.SetAnswer(yes); }

    testing::ScratchInstallation installation_;
    testing::ScratchDirectory scratch_;
    CKestrova2Doc document_;
    std::string path_;
};

TEST_F(ModifiedFlagTest, FollowsTheDocumentOperations) {
    struct Case {
        const char* name;
        std::function<int(ModifiedFlagTest&)> operation;
        int result;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {"open", [](auto& t) { return t.document_.OpenFile(t.path_); }, 1, false},
        // A failed open leaves the document as it was, changes and all.
        {"failed open", [](auto& t) { return t.document_.OpenFile(t.scratch_.File("x.txt")); }, 0,
         true},
        {"save", [](auto& t) { return t.document_.SaveAs(t.path_); }, 1, false},
        {"failed save", [](auto& t) { return t.document_.SaveAs(t.scratch_.File("no/x.kpr")); },
         0, true},
        {"reload, changes discarded",
         [](auto& t) {
             t.Answer(true);
             return t.document_.Reload();
         },
         1, false},
        {"reload, changes kept",
         [](auto& t) {
             t.Answer(false);
             return t.document_.Reload();
         },
         0, true},
        {"new", [](auto& t) { return t.document_.OnNewDocument(); }, 1, false},
        {"close", [](auto& t) { t.document_.OnCloseDocument(); return 1; }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(document_.OpenFile(path_), 1);
        EXPECT_FALSE(document_.IsModified());
        document_.SetModified(true);
        EXPECT_EQ(c.operation(*this), c.result);
        EXPECT_EQ(document_.IsModified(), c.modifiedAfter);
    }
}

TEST(ModifiedFlag, ANewDocumentIsNotModified) {
    EXPECT_FALSE(CKestrova2Doc().IsModified());
}

}  // namespace
}  // namespace kestrova

/*
 * Checks how ListFile turns text into a tree of ListNode and back. Reading tests compare the tree,
 * often flattened by Shape, or the exact log when the result is null. The writer test builds a
 * tree with ListBuilder, checks the exact text, then reads it back and writes it again. Very deep
 * and very long inputs check that neither reading nor freeing a tree uses up the stack.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/model.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

class ListFileTest : public testing::KestrovaTest {
  protected:
    std::unique_ptr<ListNode> Read(const std::string& text, const std::string& name = "p.kpr") {
        return ListFile().Read(text, name);
    }

    std::string Write(const ListNode& tree) {
        std::ostringstream out;
        ListFile().Write(out, tree);
        return out.str();
    }
};

// The atoms of a list, for comparing shapes: lists show as "(...)".
std::string Shape(const ListNode& first) {
    std::string out;
    // Siblings hang on next and the contents of a list on child, so the loop covers one level and
    // the recursion goes down. A quoted atom that holds parentheses prints just like a list, so
    // equal shapes do not prove equal trees.
    for (const ListNode* n = &first; n != nullptr; n = n->next.get()) {
        // Tests the output so far, not the position, so an empty atom after "a" still leaves its
        // space and (a "") shows as "(a )".
        if (!out.empty())
            out += ' ';
        if (n->isList) {
            out += "(" + (n->child ? Shape(*n->child) : std::string()) + ")";
        } else {
            out += n->text;
        }
    }
    return out;
}

struct SyntaxCase {
    const char* name;
    const char* input;
    bool succeeds;
    const char* shapeOrLog;  // the tree's shape on success, the log on failure
};

class ListSyntaxTest : public ListFileTest, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(ListSyntaxTest, ReadsOrReports) {
    const SyntaxCase& c = GetParam();
    std::unique_ptr<ListNode> tree = Read(c.input);
    ASSERT_EQ(tree != nullptr, c.succeeds) << LogText();
    if (c.succeeds) {
        EXPECT_EQ(Shape(*tree), c.shapeOrLog);
    } else {
        EXPECT_EQ(LogText(), c.shapeOrLog);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListSyntaxTest,
    ::testing::Values(SyntaxCase{"Nested", "\r\n(a (b c) d)", true, "(a (b c) d)"},
                      SyntaxCase{"TrailingBlanksAndLineEnds", "(a)\r\n \t\n", true, "(a)"},
                      SyntaxCase{"SeparatorsSplitAtoms", "(x C:/a b,c)", true, "(x C:/a b c)"},
                      SyntaxCase{"PathCharactersAreAtoms", "(p C:\\w-1_x.c)", true,
                                 "(p C:\\w-1_x.c)"},
                      SyntaxCase{"HighBytesSeparate", "(a\xc3\xa9z)", true, "(a z)"},
                      SyntaxCase{"QuotedAtom", "(a \"b (c) \"\"d\")", true, "(a b (c) \"d)"},
                      // Hand-written Windows paths: a backslash is an ordinary byte.
                      SyntaxCase{"QuotedBackslashes", "(c \"C:\\work\\p.c\") (d \"C:\\work\\\")",
                                 true, "(c C:\\work\\p.c) (d C:\\work\\)"},
                      SyntaxCase{"DoubledQuoteAtTheEnd", "(a \"x\"\"\")", true, "(a x\")"},
                      SyntaxCase{"EmptyQuotedAtom", "(a \"\")", true, "(a )"},
                      SyntaxCase{"EmptyList", "(a ())", true, "(a ())"},
                      SyntaxCase{"SeveralTopLevelLists", "(a) (b)", true, "(a) (b)"},
                      SyntaxCase{"JunkAfterFirstListKeepsIt", "(a) b", true, "(a)"},
                      SyntaxCase{"UnclosedLaterListKeepsTheFirst", "(a) (b", true, "(a)"},
                      SyntaxCase{"NoLeftParenthesis", "\n\nproject", false,
                                 "ERROR:  in file p.kpr at line 3: No left parenthesis\n"},
                      SyntaxCase{"EmptyInput", "", false,
                                 "ERROR:  in file p.kpr at line 1: No left parenthesis\n"},
                      SyntaxCase{"EndsInsideThreeLists", "(a\n(b\n(c", false,
                                 "ERROR:  in file p.kpr at line 3: right parenthesis missing\n"
                                 "ERROR:  in file p.kpr at line 3: right parenthesis missing\n"
                                 "ERROR:  in file p.kpr at line 3: right parenthesis missing\n"},
                      SyntaxCase{"UnclosedQuote", "(a \"bc", false,
                                 "ERROR:  in file p.kpr at line 1: closing double quote missing\n"
                                 "ERROR:  in file p.kpr at line 1: right parenthesis missing\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFileTest, ErrorNamesTheFileWithoutItsDirectoryAndTheLine) {
    EXPECT_EQ(Read("(a\n\n\n\n\n\n\n\n\n\n\n(b", "/home/u/work.d/p.kpr"), nullptr);
    EXPECT_EQ(LogText(),
              "ERROR:  in file p.kpr at line 12: right parenthesis missing\n"
              "ERROR:  in file p.kpr at line 12: right parenthesis missing\n");
}

TEST_F(ListFileTest, LongAtomsAreReadWhole) {
    for (size_t length : {511u, 100000u}) {
        const std::string atom(length, 'x');
        std::unique_ptr<ListNode> tree = Read("(" + atom + ")");
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->child->text, atom);
    }
}

// A million unclosed lists give one message, not one per open level as in EndsInsideThreeLists, so
// reading gives up as a whole at the limit. Nesting of exactly kMaxDepth is still accepted.
TEST_F(ListFileTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const std::string deep(1000000, '(');
    EXPECT_EQ(Read(deep), nullptr);
    EXPECT_EQ(LogText(), "ERROR:  in file p.kpr at line 1: lists nested more than 1000 deep\n");
    const std::string allowed =
        std::string(ListFile::kMaxDepth, '(') + "a" + std::string(ListFile::kMaxDepth, ')');
    EXPECT_NE(Read(allowed), nullptr);
}

TEST_F(ListFileTest, TooDeepLaterListEndsOnlyItself) {
    const std::string deep = std::string(1500, '(') + std::string(1500, ')');
    std::unique_ptr<ListNode> tree = Read("(project (version 1.0))\n(a) " + deep + " (b)");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Shape(*tree), "(project (version 1.0)) (a)");
    EXPECT_EQ(LogText(), "ERROR:  in file p.kpr at line 2: lists nested more than 1000 deep\n");
}

// The nodes form a chain through next, and letting each node destroy its successor would take one
// nested call per atom, a million here. The tree is a temporary, so it is freed at the end of the
// EXPECT_NE statement.
TEST_F(ListFileTest, LongListsAreFreedWithoutRecursion) {
    std::string text = "(";
    for (int i = 0; i < 1000000; ++i)
        text += "a ";
    text += ")";
    EXPECT_NE(Read(text), nullptr);
}

TEST_F(ListFileTest, WriterIndentsListsAndQuotesWhatWouldNotReadBack) {
    std::unique_ptr<ListNode> tree = ListNode::MakeList();
    ListBuilder top(*tree);
    top.AppendAtom("project");
    top.AppendKeyValue("c_file", "/home/me/my project/prog.c");
    top.AppendKeyValue("empty", "");
    top.AppendKeyValue("n", -12);
    ListBuilder inner(top.Append(ListNode::MakeList()));
    inner.AppendAtom("q\"\\");
    EXPECT_EQ(Write(*tree),
              "\r\n(project \r\n\t(c_file \"/home/me/my project/prog.c\") \r\n\t(empty \"\") "
              "\r\n\t(n -12) \r\n\t(\"q\"\"\\\"))");
    // Compares written text instead of shapes, since Shape cannot tell a quoted atom from a list.
    std::unique_ptr<ListNode> back = Read(Write(*tree));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Write(*back), Write(*tree));
}

TEST(AtomNeedsQuotes, OnlyForBytesOutsideTheAtomCharacters) {
    EXPECT_FALSE(AtomNeedsQuotes("C:/work/demo/vhdl_dir/"));
    EXPECT_FALSE(AtomNeedsQuotes("C:\\work\\x-1.c"));
    EXPECT_TRUE(AtomNeedsQuotes(""));
    EXPECT_TRUE(AtomNeedsQuotes("a b"));
    EXPECT_TRUE(AtomNeedsQuotes("caf\xc3\xa9"));
}

}  // namespace
}  // namespace kestrova

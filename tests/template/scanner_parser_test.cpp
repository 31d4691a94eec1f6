// What the scanner and the parser make of a template, seen through Dump.
#include <gtest/gtest.h>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

// One row of the table: the tree parsed from templateText must dump as exactly the text in dump. A
// row that leaves percent out gets false and so keeps the default braces.
struct ParseCase {
    const char* name;
    const char* templateText;
    const char* dump;
    bool percent = false;
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, DumpsAsExpected) {
    const ParseCase& c = GetParam();
    TemplateProcessor processor;
    if (c.percent) {
        processor.SetOpenDelimiter("%{");
        processor.SetCloseDelimiter("%}");
    }
    std::unique_ptr<TemplateNode> tree;
    // The fatal check ends the case here, so DumpBlock runs only on a tree from a successful
    // parse.
    ASSERT_EQ(processor.Parse(c.templateText, tree), 1) << processor.ErrorText();
    EXPECT_EQ(DumpBlock(tree.get()), c.dump);
}

// The dump is a normal form rather than an echo of the template: spare blanks go, the word before
// a loop's upper bound becomes "to", and each elsif turns into an if inside the else branch before
// it. That is why "if a, elsif b, elsif c" ends in three endifs.
const ParseCase kParseCases[] = {
    {"EmptyTemplateIsEmptyBlock", "", ""},
    {"TextWithoutDelimiterIsOneText", "abc\r\ndef", "abc\r\ndef"},
    {"CloseDelimiterInTextIsText", "a } b", "a } b"},
    {"NameIsWrittenBare", "{bus_16}", "bus_16"},
    {"NumberKeepsDigits", "{007}", "007"},
    {"ElsifChainNestsIfs", "{if a}x{elsif b}y{elsif c}z{else}w{endif}",
     "{if a}x{else}{if b}y{else}{if c}z{else}w{endif}{endif}{endif}"},
    {"AnyNameStandsForTo", "{for i = 1 upto n}{i}{endfor}", "{for i=1 to n}i{endfor}"},
    {"EndKeywordOutsideItsBlockIsAName", "{endfor}", "endfor"},
    {"PlusOfTwoNames", "{a + b}", "a+b"},
    {"NotAppliesToFactor", "{!a & b}", "!(a)&b"},
    {"NotOfParenthesis", "{!(a = b)}", "!(a=b)"},
    {"OperatorsAsWritten", "{a != b | c >= d & e <= f}", "a!=b|c>=d&e<=f"},
    {"CallWithArguments", "{\\f(a, 1, b + c)}", "\\f(a,1,b+c)"},
    {"CommentKeepsBlankAfterKeyword", "{c hello}", "{c  hello}"},
    {"EmptyError", "{error}", "{error }"},
    {"Variables", "{create n}{assign n n + 1}{delete n}", "{create n}{assign n n+1}{delete n}"},
    {"Forall", "{forall function}x{endforall}", "{forall function}x{endforall}"},
    {"While", "{while a < 3}x{endwhile}", "{while a<3}x{endwhile}"},
    {"PercentSignBeforeDelimiter", "%%{x%}", "%x", true},
    {"PercentInTextIsText", "printf(\"%d\\n\", %{n%});", "printf(\"%d\\n\", n);", true},
    {"BracesAreTextWithPercentPair", "{x}", "{x}", true},
    {"DotAndSemicolonAreBlanks", "{if a;}x{endif.}", "{if a}x{endif}"},
    {"DirectiveOverLines", "{if\r\n a\r\n}x{endif}", "{if a}x{endif}"},
};

// The row's name becomes part of the gtest test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Template, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reference points into the caller's tree, which has to outlive it, while the processor is
// gone on return. EXPECT_EQ is used because gtest's ASSERT macros need a function returning void.
const TemplateNode& Parsed(const char* text, std::unique_ptr<TemplateNode>& tree) {
    TemplateProcessor processor;
    EXPECT_EQ(processor.Parse(text, tree), 1) << processor.ErrorText();
    return *tree;
}

TEST(TemplateParser, SumIsNamesLinkedByNext) {
    std::unique_ptr<TemplateNode> tree;
    const TemplateNode& plus = Parsed("{a + b}", tree);
    EXPECT_EQ(plus.kind, NodeKind::Plus);
    ASSERT_NE(plus.child, nullptr);
    EXPECT_EQ(plus.child->kind, NodeKind::Name);
    EXPECT_EQ(plus.child->text, "a");
    ASSERT_NE(plus.child->next, nullptr);
    EXPECT_EQ(plus.child->next->text, "b");
}

// Grouping decides the value: with 5, 2 and 1, (a - b) - c is 2, whereas a - (b - c) would be 4.
TEST(TemplateParser, MinusGroupsFromTheLeft) {
    std::unique_ptr<TemplateNode> tree;
    const TemplateNode& outer = Parsed("{a - b - c}", tree);
    EXPECT_EQ(outer.kind, NodeKind::Minus);
    EXPECT_EQ(outer.child->kind, NodeKind::Minus);
    EXPECT_EQ(outer.child->next->text, "c");
    EXPECT_EQ(outer.child->child->text, "a");
}

// The blank in the dump "{error }" therefore comes from the dump itself, not from an empty text
// node.
TEST(TemplateParser, ErrorWithoutTextHasNoChild) {
    std::unique_ptr<TemplateNode> tree;
    const TemplateNode& error = Parsed("{error}", tree);
    EXPECT_EQ(error.kind, NodeKind::Error);
    EXPECT_EQ(error.child, nullptr);
}

// The variable is the first child and the body is the chain of siblings after it, so a walk over
// the body starts at child->next.
TEST(TemplateParser, ForallBodyHangsOnTheVariable) {
    std::unique_ptr<TemplateNode> tree;
    const TemplateNode& forall = Parsed("{forall f}x{endforall}", tree);
    EXPECT_EQ(forall.child->text, "f");
    ASSERT_NE(forall.child->next, nullptr);
    EXPECT_EQ(forall.child->next->text, "x");
}

TEST(TemplateParser, WorkedExampleShape) {
    std::unique_ptr<TemplateNode> tree;
    Parsed(
        "-- system {projname}\r\n{forall function}\r\n-- {fname}: {nbparameter} parameters, "
        "select {\\tobinary(nbparameter, 2)}\r\n{endforall}\r\n-- done\r\n",
        tree);
    // Only the next links are followed, so the loop's body does not show up among the five
    // top-level kinds.
    std::vector<NodeKind> kinds;
    for (const TemplateNode* n = tree.get(); n != nullptr; n = n->next.get()) {
        kinds.push_back(n->kind);
    }
    EXPECT_EQ(kinds, (std::vector<NodeKind>{NodeKind::Text, NodeKind::Name, NodeKind::Text,
                                            NodeKind::Forall, NodeKind::Text}));
    std::vector<std::string> body;
    // Three steps along next reach the Forall node; its child is "function", and the sibling after
    // that opens the body.
    for (const TemplateNode* n = tree->next->next->next->child->next.get(); n != nullptr;
         n = n->next.get()) {
        body.push_back(n->text);
    }
    // The call appears as "tobinary" alone, since its arguments are not links of this chain. The
    // line break after the forall directive stays in the body's first text.
    EXPECT_EQ(body, (std::vector<std::string>{"\r\n-- ", "fname", ": ", "nbparameter",
                                              " parameters, select ", "tobinary", "\r\n"}));
    EXPECT_EQ(tree->next->next->next->next->text, "\r\n-- done\r\n");
}

TEST(TemplateParser, NodesCarryTheirLine) {
    std::unique_ptr<TemplateNode> tree;
    Parsed("a\nb\n{x}\r\n\r\n{y}", tree);
    EXPECT_EQ(tree->next->line, 3);
    EXPECT_EQ(tree->next->next->next->line, 5);
}

TEST(TemplateParser, DeepButAllowedNestingParses) {
    // Nesting stays one below the limit: were kMaxNesting 4, the text would be "{(((1)))}".
    const int depth = TemplateProcessor::kMaxNesting - 1;
    std::string text = "{" + std::string(depth, '(') + "1" + std::string(depth, ')') + "}";
    std::unique_ptr<TemplateNode> tree;
    TemplateProcessor processor;
    EXPECT_EQ(processor.Parse(text, tree), 1) << processor.ErrorText();
}

}  // namespace
}  // namespace kestrova::testing

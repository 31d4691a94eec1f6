// Run, the directives at run time, the whitespace rule and what persists between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

// Expands templates against small parameter trees and compares the exact output. Rows of
// kOutputCases go through OutputTable, where each row gets its own tree and a single Expand call.
// Several TemplateRun tests instead keep one TemplateProcessor over a number of runs: delimiters,
// limits and the after-directive flag stay with the processor, while assigned values stay in the
// caller's tree, so the order of runs within such a test matters.
struct OutputCase {
    const char* name;
    std::string templateText;
    const char* tree;
    const char* output;
};

class OutputTable : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputTable, WritesExactly) {
    const OutputCase& c = GetParam();
    std::unique_ptr<ParamNode> tree = TreeFromText(c.tree);
    const RunResult result = Expand(c.templateText, tree.get());
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.output);
}

// The node other stands between the two function nodes, so forall has a foreign name to pass over.
// n is written as 007 but counts as 7, and alias holds the name n, so {alias * 2} goes from alias
// to n and gives 14.
const char* const kFunctions =
    "projname = root\n"
    "function\n"
    "  fname = fir\n"
    "  nbparameter = 2\n"
    "other = x\n"
    "function\n"
    "  fname = mul\n"
    "  nbparameter = 3\n"
    "n = 007\n"
    "yes = true\n"
    "no = false\n"
    "alias = n\n"
    "bits = 16bit\n";

// An if with arms 0 to arms - 1 and an else, each writing its number; the value k chooses.
std::string ElsifChain(int arms, int k) {
    // k must be created before it is assigned, since assigning an unknown name is an error.
    // ElsifChain(3, 2) tests k = 0, 1 and 2 in turn and writes 2; with k equal to arms no arm
    // matches and the text is "else".
    std::string text = "{create k}{assign k " + std::to_string(k) + "}{if k = 0}0";
    for (int arm = 1; arm < arms; ++arm) {
        const std::string number = std::to_string(arm);
        text += "{elsif k = " + number + "}" + number;
    }
    return text + "{else}else{endif}";
}

// An elsif chain around the result counts as one more level, so a depth of 255 inside an arm makes
// 256, the deepest nesting that still parses.
std::string NestedIfs(int depth, const std::string& middle) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{if 1}";
    text += middle;
    for (int i = 0; i < depth; ++i) text += "{endif}";
    return text;
}

// 1 - (1 - (... (1))): ones many ones, leaning right, so every operand waits for the next.
std::string RightNested(int ones) {
    std::string text = "{";
    for (int i = 1; i < ones; ++i) {
        text += "1 - (";
    }
    text += "1" + std::string(ones - 1, ')');
    return text + "}";
}

const OutputCase kOutputCases[] = {
    {"EmptyTemplate", "", "", ""},
    {"ForCountsUp", "{for i = 1 to 3}{i}{endfor}", "", "123"},
    {"ForWithLowerAboveUpper", "{for i = 3 to 1}x{endfor}", "", ""},
    {"NumberIsEvaluated", "{007}", "", "7"},
    {"TreeValueIsWrittenAsText", "{n}", kFunctions, "007"},
    {"TreeValueIsReadAsNumber", "{n + 0}", kFunctions, "7"},
    {"LeadingDigitsOnly", "{bits + 0}", kFunctions, "16"},
    {"TruthWords", "{yes + no}", kFunctions, "1"},
    {"ValueNamesAnotherValue", "{alias * 2}", kFunctions, "14"},
    {"CreateAssignDelete", "{create n}{assign n n + 1}{assign n n + 1}{n}{delete n}", "", "2"},
    {"VariableHidesTreeValue", "{create n}{n}{delete n}{n}", kFunctions, "0007"},
    {"LoopVariableHidesTreeValue", "{for n = 1 to 1}{n}{endfor}{n}", kFunctions, "1007"},
    {"ForallVisitsLaterSiblingsOfTheName", "{forall function}{fname};{endforall}", kFunctions,
     "fir;mul;"},
    {"ForallOfMissingNameDoesNothing", "{forall nothing}x{endforall}", kFunctions, ""},
    {"ForallSeesOuterNames", "{forall function}{projname}{endforall}", kFunctions, "rootroot"},
    {"DivisionTruncates", "{7 / 2},{0 - 7 / 2},{1 - 2 - 3}", "", "3,-3,-4"},
    {"ArithmeticWraps", "{2147483647 + 1}", "", "-2147483648"},
    {"NumbersOfEveryWidth",
     "{0},{9},{10},{99},{100},{99999},{1000000000},{2147483647},{0 - 1},{0 - 10},"
     "{0 - 2147483647 - 1}",
     "", "0,9,10,99,100,99999,1000000000,2147483647,-1,-10,-2147483648"},
    {"Precedence", "{1 + 2 * 3 = 7 & !(2 > 3) | 0}", "", "1"},
    {"AndDoesNotEvaluateRight", "{0 & missing}{1 | missing}", "", "01"},
    {"TruthOfAndOrNot", "{2 & 3}{0 | 5}{!7}{!0}{0 & 1 / 0}{5 | 1 / 0}{0 | 0}", "", "1101010"},
    {"RightNestedExpression", RightNested(201), "", "1"},
    {"Comparisons", "{1 < 2}{2 <= 2}{3 > 4}{4 >= 4}{1 = 1}{1 != 1}", "", "110110"},
    {"IfElse", "{if 0}a{else}b{endif}", "", "b"},
    {"ElsifChain", "{if 0}a{elsif 0}b{elsif 1}c{else}d{endif}", "", "c"},
    {"ElsifChainFallsToElse", "{if 0}a{elsif 0}b{else}d{endif}", "", "d"},
    {"ElsifChainOf300ArmsTakesLast", ElsifChain(300, 299), "", "299"},
    {"ElsifChainOf300ArmsTakesElse", ElsifChain(300, 300), "", "else"},
    {"ElsifChainOf100000ArmsTakesLast", ElsifChain(100000, 99999), "", "99999"},
    {"DeepButAllowedNestingInLateElsifArm",
     "{if 0}x{elsif 0}y{elsif 1}" + NestedIfs(255, "z") + "{endif}", "", "z"},
    {"ElseHoldingOnlyAnIf", "{if 0}a{else}{if 0}b{else}c{endif}{endif}", "", "c"},
    {"While", "{create i}{while i < 3}{assign i i + 1}{i}{endwhile}", "", "123"},
    {"CommentWritesNothing", "a{c anything at all}b", "", "ab"},
    {"AssignWritesDecimalText", "{assign n n * 100}{n}", kFunctions, "700"},
    {"AssignedLoopVariableReadsBack", "{for i = 1 to 3}{assign i i * 2}{i + 0}{endfor}", "", "246"},
    {"NegativeValueReadsBack", "{create n}{assign n 0 - 5}{n}{n + 1}", "", "-5-4"},
    {"NegativeTreeValue", "{m * 2}", "m = -21\n", "-42"},
    // Scopes: a loop's end removes the innermost scope, which after a create in the body is that
    // variable's, so the loop variable and the earlier variables stay visible.
    {"LoopLeavesCreatedVariablesBehind",
     "{for i = 1 to 3}{create x}{assign x i}{endfor}{x}{i}{delete x}{x}", "", "231"},
    {"ManyCreatedVariablesBelowTheScopeLimit",
     "{for i = 1 to 50000}{create x}{assign x i}{endfor}{x}{i}", "", "4999950000"},
    {"RenamedNameIsNoLongerFound", "{forall function}{assign function 5}{fname}{endforall}",
     "fname = top\nfunction\n  fname = fir\n", "top"},
    // A name's node renamed by assign is not found under that name again by the same directive.
    {"NameFoundAgainAfterItsNodeIsRenamed",
     "{forall a}{for k = 1 to 2}{i}{assign a 5}{endfor}{endforall}", "a\n  i = inner\ni = outer\n",
     "innerouter"},
    {"OperandFoundAgainAfterItsNodeIsRenamed",
     "{forall a}{for k = 1 to 2}{i + 0}{\\size(i)}{assign a 5}{endfor}{endforall}",
     "a\n  i = 1\ni = 4\n", "1042"},
    {"ForallOverDeletedVariableLeftBehind",
     "{create x}{forall x}{delete x}{create y}{endforall}{a}", "a = 1\n", "1"},
    {"ForallOverLoopVariableLeftBehind",
     "{for i = 1 to 2}{forall i}{create x}{endforall}{endfor}{a}", "a = 1\n", "1"},
    // The whitespace rule
    {"LineOfDirectiveOnlyIsDropped", "{if 1}\r\nx\r\n{endif}\r\ny", "", "x\r\ny"},
    {"BlanksBeforeCarriageReturnDropped", "{c}  \t\r\nx", "", "x"},
    {"BlanksOnlyDropped", "{c} \t\n ", "", ""},
    {"OtherCharacterKeepsBlanks", "{c}  x\r\n", "", "  x\r\n"},
    {"LineFeedOnlyTextKeptWhole", "{c}\nx\n", "", "\nx\n"},
    {"FlagStaysSetOverText", "{c}\r\na{create x}\r\nb", "", "ab"},
    {"NameClearsFlag", "{if 1}{projname}\r\n{endif}", kFunctions, "root\r\n"},
    {"ValueOutputLeavesFlag", "{c}{1}\r\nx", "", "1x"},
    {"CarriageReturnAtEnd", "{c}\r", "", ""},
    {"ErrorDirectiveInUntakenBranch", "{if 0}{error never}{endif}ok", "", "ok"},
};

INSTANTIATE_TEST_SUITE_P(Template, OutputTable, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

const char* const kWorkedTree =
    "projname = root\n"
    "function\n"
    "  fname = fir\n"
    "  nbparameter = 2\n"
    "function\n"
    "  fname = mul\n"
    "  nbparameter = 3\n";

TEST(TemplateRun, WorkedExample) {
    std::unique_ptr<ParamNode> tree = TreeFromText(kWorkedTree);
    const RunResult result = Expand(
        "-- system {projname}\r\n"
        "{forall function}\r\n"
        "-- {fname}: {nbparameter} parameters, select {\\tobinary(nbparameter, 2)}\r\n"
        "{endforall}\r\n"
        "-- done\r\n",
        tree.get());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "-- system root\r\n"
              "-- fir: 2 parameters, select 10\r\n"
              "\r\n"
              "-- mul: 3 parameters, select 11\r\n"
              "-- done\r\n");
}

TEST(TemplateRun, WorkedExampleOnOneLineHasNoEmptyLine) {
    std::unique_ptr<ParamNode> tree = TreeFromText(kWorkedTree);
    // Here the line end closes the body instead of opening it. It follows {nbparameter}, a name,
    // so the flag is clear and each pass writes it once.
    const RunResult result = Expand(
        "{forall function}-- {fname}: {nbparameter}\r\n{endforall}\r\n-- done\r\n", tree.get());
    EXPECT_EQ(result.output, "-- fir: 2\r\n-- mul: 3\r\n-- done\r\n");
}

TEST(TemplateRun, ForallPassesOverOtherNamesBetween) {
    std::unique_ptr<ParamNode> tree = TreeFromText(kFunctions);
    EXPECT_EQ(Expand("{forall function}{fname}{endforall}", tree.get()).output, "firmul");
}

TEST(TemplateRun, ForallStartsAtTheNodeFound) {
    // The innermost function is found first; the one before it in the tree is never visited.
    std::unique_ptr<ParamNode> tree = TreeFromText(
        "function\n  fname = a\nouter\n  function\n    fname = b\n  function\n    fname = c\n");
    // Inside {forall outer} the children of outer form the innermost scope, so the search for
    // function meets b before it could reach a at the top level.
    EXPECT_EQ(Expand("{forall outer}{forall function}{fname}{endforall}{endforall}", tree.get())
                  .output,
              "bc");
}

TEST(TemplateRun, DeleteInsideForallOfCreatedVariable) {
    // The body deletes the variable being walked; the walk ends cleanly.
    EXPECT_EQ(Expand("{create x}{forall x}[{x}]{delete x}{endforall}").output, "[0]");
}

TEST(TemplateRun, FailedRunKeepsOutputUpToTheFailingNode) {
    // Nodes are written as they are executed, so the text before the failing name is already out
    // when the run stops.
    const RunResult result = Expand("before{x}after");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "before");
}

TEST(TemplateRun, LongOutputArrivesWholeAndInOrder) {
    // Many small pieces, and texts longer than the output is gathered in, between them.
    const std::string longText(40000, 'x');
    std::string expected;
    for (int i = 1; i <= 30000; ++i) {
        expected += std::to_string(i) + ",";
        if (i % 10000 == 0) {
            expected += longText;
        }
    }
    const RunResult result =
        Expand("{for i = 1 to 30000}{i},{if i / 10000 * 10000 = i}" + longText + "{endif}{endfor}");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, expected);
}

TEST(TemplateRun, ParseErrorLeavesEmptyOutput) {
    // The whole template is parsed before anything is executed. The text in front of the faulty
    // directive is therefore not written, unlike with a run-time error.
    const RunResult result = Expand("before{if}after");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
}

TEST(TemplateRun, AssignChangesTheCallersTreeForLaterRuns) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    std::unique_ptr<ParamNode> tree = TreeFromText("width = 16\n");
    EXPECT_EQ(RunTemplate(processor, scratch, "{assign width width * 2}", tree.get()).status, 1);
    // The processor works on the caller's nodes, not on a copy: the first child, width, now holds
    // the text 32 instead of 16.
    EXPECT_EQ(tree->child->text, "32");
    EXPECT_EQ(RunTemplate(processor, scratch, "{width}", tree.get()).output, "32");
}

TEST(TemplateRun, PreviousOutputIsKeptAsOld) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    const std::string output = scratch.File("sys.vhd");
    const auto run = [&](const std::string& text) {
        return processor.Run(output, scratch.Write("t.xvhd", text), nullptr);
    };
    ASSERT_EQ(run("first"), 1);
    EXPECT_FALSE(std::filesystem::exists(output + "_old"));
    ASSERT_EQ(run("second"), 1);
    EXPECT_EQ(ReadFile(output), "second");
    EXPECT_EQ(ReadFile(output + "_old"), "first");
    ASSERT_EQ(run("third"), 1);
    EXPECT_EQ(ReadFile(output), "third");
    // Only one generation is kept: the backup of "second" has replaced that of "first".
    EXPECT_EQ(ReadFile(output + "_old"), "second");
    ASSERT_EQ(run("{if}"), 0);  // a parse error empties the output; the backup holds the last
    EXPECT_EQ(ReadFile(output), "");
    EXPECT_EQ(ReadFile(output + "_old"), "third");
}

TEST(TemplateRun, AfterDirectiveFlagIsCarriedToTheNextRun) {
    // The flag belongs to the processor, so the runs below depend on each other and must keep
    // their order.
    ScratchDirectory scratch;
    TemplateProcessor processor;
    // A fresh processor has the flag clear: the line end is written.
    EXPECT_EQ(RunTemplate(processor, scratch, "\r\nx", nullptr).output, "\r\nx");
    // This run ends with a directive, so the next run's first line end is dropped.
    EXPECT_EQ(RunTemplate(processor, scratch, "{c}", nullptr).output, "");
    EXPECT_EQ(RunTemplate(processor, scratch, "\r\nx", nullptr).output, "x");
    // The flag is still set (text does not clear it); a name clears it.
    std::unique_ptr<ParamNode> tree = TreeFromText("a = 1\n");
    EXPECT_EQ(RunTemplate(processor, scratch, "{a}", tree.get()).output, "1");
    EXPECT_EQ(RunTemplate(processor, scratch, "\r\nx", nullptr).output, "\r\nx");
}

TEST(TemplateRun, DelimitersPersistBetweenRuns) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    processor.SetOpenDelimiter("%{");
    processor.SetCloseDelimiter("%}");
    std::unique_ptr<ParamNode> tree = TreeFromText("x = 5\n");
    // The bare {x} is plain text under these delimiters. The first % is followed by another %, not
    // by a brace, so it is text too; the second one opens the directive that writes 5.
    EXPECT_EQ(RunTemplate(processor, scratch, "{x}%%{x%}", tree.get()).output, "{x}%5");
    EXPECT_EQ(RunTemplate(processor, scratch, "%{x%}", tree.get()).output, "5");
    processor.SetOpenDelimiter("");  // refused: the delimiters stay
    EXPECT_EQ(processor.OpenDelimiter(), "%{");
}

TEST(TemplateRun, ScopesOfManyNamesAmongSmallOnes) {
    // A group of many names entered over a created variable, a variable created over it and the
    // first one deleted from below it.
    std::string tree = "a = 7\nbig\n";
    for (int i = 0; i < 40; ++i) {
        tree += "  b" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    std::unique_ptr<ParamNode> root = TreeFromText(tree);
    const RunResult result = Expand(
        "{create x}{assign x 3}{forall big}{x}{b39}{create y}{delete x}{b0}{endforall}{a}{b1}",
        root.get());
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.output, "339071") << "the loop's end leaves the group's scope, under y's";
}

TEST(TemplateRun, KeptTemplateIsParsedAgainWhenItOrTheDelimitersChange) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    std::unique_ptr<ParamNode> one = TreeFromText("x = 1\n");
    std::unique_ptr<ParamNode> two = TreeFromText("x = 2\n");
    EXPECT_EQ(RunTemplate(processor, scratch, "{x}", one.get()).output, "1");
    EXPECT_EQ(RunTemplate(processor, scratch, "{x}", two.get()).output, "2");
    EXPECT_EQ(RunTemplate(processor, scratch, "{x", two.get()).status, 0);
    EXPECT_EQ(RunTemplate(processor, scratch, "{x}", one.get()).output, "1");
    processor.SetOpenDelimiter("%{");
    processor.SetCloseDelimiter("%}");
    EXPECT_EQ(RunTemplate(processor, scratch, "{x}", one.get()).output, "{x}");
}

TEST(TemplateRun, IterationLimitIsSettable) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    processor.SetIterationLimit(5);
    EXPECT_EQ(RunTemplate(processor, scratch, "{for i = 1 to 5}{i}{endfor}", nullptr).output,
              "12345");
    // Five iterations are allowed and the sixth fails. The output 12345 also shows that the count
    // starts afresh with each run, as the run before had used up all five.
    const RunResult result = RunTemplate(processor, scratch, "{for i = 1 to 6}{i}{endfor}", nullptr);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "12345");
}

TEST(TemplateRun, OutputLimitIsSettable) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    processor.SetOutputLimit(4);
    EXPECT_EQ(RunTemplate(processor, scratch, "abcd", nullptr).status, 1);
    // "ab" and 1 make 3 bytes, and 22 would make 5. The value that crosses the limit is left out
    // entirely, not cut to fill the fourth byte. Exactly 4 bytes, as in the run before, are
    // accepted.
    const RunResult result = RunTemplate(processor, scratch, "ab{1}{22}", nullptr);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "ab1");
    EXPECT_EQ(result.error, "\nError: output of more than 4 bytes; does a loop never end?");
}

TEST(TemplateRun, OutputLimitAroundTheSizeOutputIsGatheredIn) {
    // Output goes on in blocks of 16 KiB; the limit still cuts it at the first piece beyond it,
    // alike into a file and into a text: in the first block, at a piece larger than a block and
    // in a later block.
    const std::string a(16382, 'a');
    const std::string b(20000, 'b');
    const std::string last(12000, 'c');
    const std::string templateText = a + "{12345}yz{0}" + b + "{7}" + last + "{678}";
    const std::string firstBlock = a + "12345yz0";  // 16390 bytes
    const struct {
        int64_t limit;
        std::string output;
    } cases[] = {
        {16383, a},
        {16386, a},
        {16387, a + "12345"},
        {16389, a + "12345yz"},
        {36389, firstBlock},
        {36390, firstBlock + b},
        {48393, firstBlock + b + "7" + last},
        {48394, firstBlock + b + "7" + last + "678"},
    };
    for (const auto& c : cases) {
        ScratchDirectory scratch;
        TemplateProcessor processor;
        processor.SetOutputLimit(c.limit);
        const RunResult run = RunTemplate(processor, scratch, templateText, nullptr);
        EXPECT_EQ(run.output, c.output) << c.limit;
        EXPECT_EQ(run.status, c.limit >= 48394 ? 1 : 0) << c.limit;
        std::string expanded;
        processor.Expand(scratch.File("template.x"), nullptr, expanded);
        EXPECT_EQ(expanded, c.output) << c.limit;
    }
}

TEST(TemplateRun, DeepButAllowedIfNestingRuns) {
    // Each {if 1} takes one level and its plain condition takes none, so this reaches the limit
    // without passing it.
    const int depth = TemplateProcessor::kMaxNesting;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{if 1}";
    text += "x";
    for (int i = 0; i < depth; ++i) text += "{endif}";
    EXPECT_EQ(Expand(text).output, "x");
}

}  // namespace
}  // namespace kestrova::testing

// Every parse-time and run-time message of the engine, including those for cases that used to
// have no defined behaviour, each provoked by a template, with its line. Only the first error of a
// run is kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

// Runs faulty templates through the engine and compares the complete error text with an expected
// string, line number included. Two tables of cases, one for errors found while parsing and one
// for errors found while running, feed the same parameterized test, which gives each case its own
// parameter tree and expands the template against it. The separate tests after the tables call the
// processor directly, for what depends on real paths: missing inputs, outputs that cannot be
// created, devices, pipes and a processor used twice. Throughout, a status of 0 means that the run
// failed and 1 that it succeeded.
struct MessageCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores, or GoogleTest refuses the suite.
    const char* name;
    std::string templateText;
    std::string error;  // the whole error text
};

// Two lines before most templates, so that the line numbers are tested too.
const std::string kTwoLines = "line 1\r\nline 2\r\n";

std::string AtLine(int line, const std::string& message) {
    return "\nError at line " + std::to_string(line) + ": " + message;
}

// The run-time cases rely on these values. width is 4, so width - 4 is a zero divisor; fname holds
// fir, a name that no node bears, so using it as a number fails on "fir"; ping and pong name each
// other, which makes the cycle; empty is a node without a value, which is reported differently
// from a name that is not found. Changing an entry changes the expected messages.
const char* const kTree =
    "fname = fir\n"
    "width = 4\n"
    "alias = width\n"
    "ping = pong\n"
    "pong = ping\n"
    "empty\n";

class MessageTable : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTable, ReportsTheFirstErrorWithItsLine) {
    const MessageCase& c = GetParam();
    // Built anew for each case because templates can create, delete and assign names. The pointer
    // keeps ownership here and must outlive the call to Expand, which gets only the raw pointer.
    std::unique_ptr<ParamNode> tree = TreeFromText(kTree);
    const RunResult result = Expand(c.templateText, tree.get());
    EXPECT_EQ(result.status, 0);
    // Compares the whole text and not a part of it, so a second message appended after the first
    // would fail the case too.
    EXPECT_EQ(result.error, c.error);
}

std::string Nested(const std::string& open, int count, const std::string& middle,
                   const std::string& close) {
    std::string text;
    for (int i = 0; i < count; ++i) text += open;
    text += middle;
    for (int i = 0; i < count; ++i) text += close;
    return text;
}

// Gives a flat sum without parentheses, 3 terms being "{1+1+1}". The loop starts at 1 because the
// first term is already written. With no nesting in the text, 5000 terms reach the limit on
// expression height and not the one on nested parentheses.
std::string LongSum(int terms) {
    std::string text = "{1";
    for (int i = 1; i < terms; ++i) text += "+1";
    return text + "}";
}

const MessageCase kParseMessages[] = {
    // block and directive parsers
    {"EndKeywordWithoutClose", kTwoLines + "{for i = 1 to 2}x{endfor x}", AtLine(3, "missing \"}\"")},
    {"EndifWithoutClose", kTwoLines + "{if 1}x{endif x}", AtLine(3, "missing \"}\"")},
    {"ElseWithoutClose", kTwoLines + "{if 1}x{else x}y{endif}", AtLine(3, "missing \"}\"")},
    {"ValueWithoutClose", kTwoLines + "{a b}", AtLine(3, "missing \"}\" after \"a\"")},
    {"CallWithoutClose", kTwoLines + "{\\size(1) b}", AtLine(3, "missing \"}\" after \"size\"")},
    {"OperatorWithoutClose", kTwoLines + "{a + b c}", AtLine(3, "missing \"}\" after \"\"")},
    {"SecondComparisonLeftUnparsed", "{a < b < c}", AtLine(1, "missing \"}\" after \"\"")},
    {"NotOfComparison", "{!a = b}", AtLine(1, "missing \"}\" after \"\"")},
    {"DottedName", "{x.y}", AtLine(1, "missing \"}\" after \"x\"")},
    {"NameAtEndOfTemplate", "line\n{abc", AtLine(2, "missing \"}\" after \"abc\"")},
    {"IfWithoutClose", kTwoLines + "{if a b}", AtLine(3, "missing \"}\" after if")},
    {"IfWithoutEndif", "{if a}\r\nx\r\n", AtLine(3, "missing \"{endif}\"")},
    {"ElseWithoutEndif", "{if a}x{else}\ny", AtLine(2, "missing \"{endif}\"")},
    {"TwoElse", kTwoLines + "{if a}x{else}y{else}z{endif}", AtLine(3, "too many \"else\"")},
    {"ElsifAfterElse", kTwoLines + "{if a}x{else}y{elsif b}z{endif}",
     AtLine(3, "\"elsif\" after \"else\"")},
    {"ForallWithoutName", kTwoLines + "{forall 1}", AtLine(3, "missing variable name after \"forall\"")},
    {"ForallWithoutClose", kTwoLines + "{forall f x}", AtLine(3, "missing \"}\" after \"forall f\"")},
    {"ForallWithoutEnd", "{forall f}x\n", AtLine(2, "missing \"{endforall}\"")},
    {"ForWithoutName", kTwoLines + "{for 1}", AtLine(3, "missing variable name after \"for\"")},
    {"ForWithoutEqual", kTwoLines + "{for i 1 to n}", AtLine(3, "missing \"=\" name after \"for i\"")},
    {"ForWithoutTo", kTwoLines + "{for i = 1 2}", AtLine(3, "missing \"to\" after \"for\"")},
    {"ForWithoutClose", kTwoLines + "{for i = 1 to 2 3}", AtLine(3, "missing \"}\" after \"for\"")},
    {"ForWithoutEnd", "{for i = 1 to 2}x", AtLine(1, "missing \"{endfor}\"")},
    {"WhileWithoutClose", kTwoLines + "{while a b}", AtLine(3, "missing \"}\" after while")},
    {"WhileWithoutEnd", "{while a}\nx\n\n", AtLine(4, "missing \"{endwhile}\"")},
    {"ErrorWithoutClose", "{error abc\n", AtLine(2, "missing \"}\" after \"error\"")},
    {"CommentWithoutClose", "{c abc", AtLine(1, "missing \"}\" after \"c\"")},
    {"AssignWithoutName", kTwoLines + "{assign 1}", AtLine(3, "missing variable name after \"assign\"")},
    {"AssignWithoutClose", kTwoLines + "{assign x 1 2}", AtLine(3, "missing \"}\" after \"assign\"")},
    {"CreateWithoutName", kTwoLines + "{create 1}", AtLine(3, "missing variable name after \"create\"")},
    {"DeleteWithoutName", kTwoLines + "{delete +}", AtLine(3, "missing variable name after \"delete\"")},
    {"CreateWithoutClose", kTwoLines + "{create x y}", AtLine(3, "missing \"}\" after \"create\"")},
    {"DeleteWithoutClose", kTwoLines + "{delete x y}", AtLine(3, "missing \"}\" after \"delete\"")},
    // expressions
    {"ParenthesisNotClosed", kTwoLines + "{(a + b}", AtLine(3, "missing \")\"")},
    {"ParenthesisAtEndOfTemplate", "{(", AtLine(1, "missing \")\"")},
    {"DoubleEqual", kTwoLines + "{a == b}", AtLine(3, "Factor not valid")},
    {"NoUnaryMinus", kTwoLines + "{-1}", AtLine(3, "Factor not valid")},
    {"CallWithoutArgument", kTwoLines + "{\\f()}", AtLine(3, "Factor not valid")},
    {"UnderscoreBeginsNoName", kTwoLines + "{_a}", AtLine(3, "Factor not valid")},
    {"InnermostMessageWins", kTwoLines + "{if -1}x{endif}", AtLine(3, "Factor not valid")},
    {"CallWithoutName", kTwoLines + "{\\1(a)}", AtLine(3, "missing function name")},
    {"CallWithoutParenthesis", kTwoLines + "{\\f a}", AtLine(3, "missing \"(\" after function name")},
    {"CallArgumentsNotSeparated", kTwoLines + "{\\f(a b)}",
     AtLine(3, "missing \")\" or \",\" in function")},
    // nesting that would exhaust the stack
    {"ParenthesesTooDeep", "{" + Nested("(", 5000, "1", ")") + "}",
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    {"CallsTooDeep", "{" + Nested("\\size(", 5000, "1", ")") + "}",
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    {"IfsTooDeep", Nested("{if 1}", 5000, "x", "{endif}"),
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    {"IfsOneTooDeep", Nested("{if 1}", 257, "x", "{endif}"),
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    {"ParenthesesOneTooDeep", "{" + Nested("(", 257, "1", ")") + "}",
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    // a chain is one level in every arm, not one per arm and not none after the first
    {"IfsOneTooDeepInLateElsifArm",
     "{if 0}x{elsif 0}y{elsif 1}" + Nested("{if 1}", 256, "z", "{endif}") + "{endif}",
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    {"ForsTooDeep", Nested("{for i = 1 to 1}", 5000, "x", "{endfor}"),
     AtLine(1, "directives and parentheses nested more than 256 deep; split the template")},
    {"ExpressionTooTall", LongSum(5000),
     AtLine(1, "expression more than 1000 levels deep; split it with create and assign")},
};

// The prefix keeps these tests apart from those of the other table, which share the fixture and
// the test body. The lambda replaces GoogleTest's running index with the case name, so a failing
// case can be picked by name in a filter.
INSTANTIATE_TEST_SUITE_P(Parse, MessageTable, ::testing::ValuesIn(kParseMessages),
                         [](const auto& info) { return std::string(info.param.name); });

const MessageCase kRunMessages[] = {
    // directives at run time
    {"NameNotFound", kTwoLines + "{x}", AtLine(3, "Parameter \"x\" not found")},
    {"AssignNotFound", kTwoLines + "{assign x 1}", AtLine(3, "Parameter \"x\" not found")},
    {"DeleteNotFound", kTwoLines + "{create n}{delete n}\r\n{delete n}",
     AtLine(4, "Parameter n does not exist")},
    {"ErrorDirective", kTwoLines + "{error Bad width}", AtLine(3, " Bad width")},
    {"EmptyErrorDirective", "{error}", AtLine(1, "")},
    {"FirstErrorOnly", kTwoLines + "{x}\r\n{y}", AtLine(3, "Parameter \"x\" not found")},
    // expressions and built-in functions
    {"ExpressionNameNotFound", kTwoLines + "{x + 1}", AtLine(3, "parameter \"x\" not found")},
    {"ValueNamesNothing", kTwoLines + "{fname + 0}", AtLine(3, "parameter \"fir\" not found")},
    {"StrcmpOneArgument", kTwoLines + "{\\strcmp(fname)}",
     AtLine(3, "Function strcmp needs 2 parameters")},
    {"StrcmpNameNotFound", kTwoLines + "{\\strcmp(zz, fname)}", AtLine(3, "Parameter not found")},
    {"StringOfNumber", kTwoLines + "{\\strcmp(fname, \\string(1))}",
     AtLine(3, "Function string needs 1 id parameter")},
    {"RandomOneArgument", kTwoLines + "{\\random(1)}",
     AtLine(3, "Function random needs 2 parameters")},
    {"TextFunctionInExpression", kTwoLines + "{\\toonehot(2, 4) + 1}",
     AtLine(3, "Function does not exist or does not return a value")},
    {"UnknownFunction", kTwoLines + "{\\foo(1)}",
     AtLine(3, "Function does not exist or does not return a value")},
    {"StringAlone", kTwoLines + "{\\string(a)}",
     AtLine(3, "Function does not exist or does not return a value")},
    // cases that used to have no defined behaviour
    {"DivisionByZero", kTwoLines + "{1 / (width - 4)}", AtLine(3, "Division by zero")},
    {"FirstErrorOfAnExpression", kTwoLines + "{1 / 0 + x}", AtLine(3, "Division by zero")},
    {"FirstErrorOfAnExpressionOnTheLeft", kTwoLines + "{x + 1 / 0}",
     AtLine(3, "parameter \"x\" not found")},
    {"OneHotTooLarge", kTwoLines + "{\\toonehot(5, 4)}",
     AtLine(3, "Function toonehot needs a value from 0 to the width 4, not 5")},
    {"OneHotNegative", kTwoLines + "{\\toonehot(0 - 1, 4)}",
     AtLine(3, "Function toonehot needs a value from 0 to the width 4, not -1")},
    {"OneHotNegativeWidth", kTwoLines + "{\\toonehot(0, 0 - 4)}",
     AtLine(3, "Function toonehot needs a width of 0 or more, not -4")},
    {"BinaryNegativeWidth", kTwoLines + "{\\tobinary(1, 0 - 1)}",
     AtLine(3, "Function tobinary needs a width of 0 or more, not -1")},
    {"BinaryTooWide", kTwoLines + "{\\tobinary(1, 100000)}",
     AtLine(3, "Function tobinary writes at most 65536 digits, not 100000")},
    {"OneHotOneArgument", kTwoLines + "{\\toonehot(1)}",
     AtLine(3, "Function toonehot needs 2 parameters")},
    {"BinaryOneArgument", kTwoLines + "{\\tobinary(1)}",
     AtLine(3, "Function tobinary needs 2 parameters")},
    {"StrcmpOfExpression", kTwoLines + "{\\strcmp(fname, 1 + 1)}",
     AtLine(3, "Function strcmp compares names or \\string(name), not expressions")},
    {"NameWithoutValue", kTwoLines + "{empty}", AtLine(3, "Parameter \"empty\" has no value")},
    {"NameWithoutValueInExpression", kTwoLines + "{empty + 1}",
     AtLine(3, "Parameter \"empty\" has no value")},
    {"StrcmpOfNameWithoutValue", kTwoLines + "{\\strcmp(empty, fname)}",
     AtLine(3, "Parameter \"empty\" has no value")},
    {"ValuesInACycle", kTwoLines + "{ping + 1}",
     AtLine(3, "values refer to each other in a cycle through \"pong\"")},
    {"ForBoundNamesItsVariable", kTwoLines + "{for i = i to 3}x{endfor}",
     AtLine(3, "Parameter \"i\" has no value")},
    {"LoopThatNeverEnds", kTwoLines + "{while 1}{endwhile}",
     AtLine(3, "more than 10000000 loop iterations in one run; does a loop never end?")},
    {"CreateInLoopNeverDeleted", kTwoLines + "{for i = 1 to 200000}{create x}{i}{endfor}",
     AtLine(3,
            "more than 100000 scopes open at once; does a loop create variables it never "
            "deletes?")},
};

INSTANTIATE_TEST_SUITE_P(Run, MessageTable, ::testing::ValuesIn(kRunMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateFiles, MissingTemplateIsReportedWithoutLine) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    const std::string missing = scratch.File("none.xvhd");
    // Run takes the output path first and the template path second.
    EXPECT_EQ(processor.Run(scratch.File("out.vhd"), missing, nullptr), 0);
    EXPECT_EQ(processor.ErrorText(), "\nError: File " + missing + " not found\n");
    // A failed run must not leave an empty output behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.File("out.vhd")));
}

TEST(TemplateFiles, OutputThatCannotBeCreatedIsReportedWithoutLine) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    // The parent directories do not exist. The template itself is valid, so the failure can come
    // only from the output path.
    const std::string output = scratch.File("no/such/dir/out.vhd");
    EXPECT_EQ(processor.Run(output, scratch.Write("t.x", "x"), nullptr), 0);
    EXPECT_EQ(processor.ErrorText(), "\nError: File " + output + " not created\n");
}

// Only a regular file is a previous output: a user's directory is never moved aside.
TEST(TemplateFiles, DirectoryAtTheOutputPathIsNotCreatedAndStays) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    // No separator is added, so Path() has to end with one for this to name the directory that the
    // next line fills.
    const std::string output = scratch.Path() + "userdir";
    scratch.Write("userdir/keep.txt", "mine");
    EXPECT_EQ(processor.Run(output, scratch.Write("t.x", "x"), nullptr), 0);
    EXPECT_EQ(processor.ErrorText(), "\nError: File " + output + " not created\n");
    EXPECT_EQ(ReadFile(output + "/keep.txt"), "mine");
    // The suffix "_old" is the name a previous output would be moved to, so its absence shows that
    // the directory was not renamed.
    EXPECT_FALSE(std::filesystem::exists(output + "_old"));
}

TEST(TemplateFiles, DevicesAndPipesAreWrittenThroughWithoutBackup) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    EXPECT_EQ(processor.Run("/dev/null", scratch.Write("t.x", "x"), nullptr), 1);
    EXPECT_FALSE(std::filesystem::exists("/dev/null_old"));

    const std::string pipe = scratch.File("pipe");
    // Asserted because the steps below need a real pipe; stopping here is harmless, as no thread
    // has been started yet.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A parse error writes nothing, so nobody needs to read the pipe: this must not block.
    EXPECT_EQ(processor.Run(pipe, scratch.Write("bad.x", "{if}"), nullptr), 0);
    std::string received;
    // Opening a pipe for writing blocks until someone opens it for reading, so the reader has to
    // run in a thread of its own and start before the call to Run.
    std::thread reader([&] { received = ReadFile(pipe); });
    // Must stay an EXPECT: an ASSERT would return before the join, and destroying a thread that is
    // still joinable ends the whole program.
    EXPECT_EQ(processor.Run(pipe, scratch.Write("t2.x", "through the pipe"), nullptr), 1);
    // The reader finishes when the writing end is closed. Only after the join may received be read
    // here, since the thread writes to it.
    reader.join();
    EXPECT_EQ(received, "through the pipe");
}

TEST(TemplateFiles, ErrorStateIsResetByEachRun) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    // Fails because there is no tree to find x in, which leaves an error in the processor that the
    // second run has to clear.
    EXPECT_EQ(RunTemplate(processor, scratch, "{x}", nullptr).status, 0);
    const RunResult second = RunTemplate(processor, scratch, "ok", nullptr);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.error, "");
}

TEST(TemplateFiles, LineCountsLineFeedsOnly) {
    const RunResult result = Expand("a\rb\rc\r{x}");
    EXPECT_EQ(result.error, AtLine(1, "Parameter \"x\" not found"));
}

}  // namespace
}  // namespace kestrova::testing

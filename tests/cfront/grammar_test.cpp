/*
 * Parses short C texts and compares what the program object recorded, namely definitions with
 * their types and parameters, calls, lines and positions, with expected values. Sources that must
 * parse without a message go through Parsed; tests that expect an error or a message call
 * ParseText themselves and then read PromptTexts. Positions count from 1 in the text as given, so
 * they are reduced by one before they index the source, and 0 means that none was recorded. Tables
 * of cases drive the definition and nesting tests, and the position test runs once for each line
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cfront_test_support.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

using Grammar = ParsingTest;

// A missing type gives an empty string, but so does one of specifiers without a base type, such as
// a lone unsigned. Where the difference matters, test the optional itself.
std::string TypeText(const std::optional<CTypeSpec>& type) {
    std::ostringstream out;
    if (type) {
        type->Print(out);
    }
    return out.str();
}

// "name:type" for each parameter.
std::vector<std::string> Parameters(const CFuncDef& function) {
    // An unnamed parameter keeps its colon, as in ":int", and (void) counts as one parameter,
    // ":void". An empty list gives no entry, and an ellipsis adds none.
    std::vector<std::string> out;
    for (const CParamDecl& parameter : function.parameters) {
        out.push_back(parameter.name + ":" + TypeText(parameter.type));
    }
    return out;
}

using Strings = std::vector<std::string>;

// The source may hold typedefs, prototypes and other declarations before the definition that is
// compared. Types are written as TypeText prints them, so a struct shows as struct_union and
// unsigned as nothing.
struct DefinitionCase {
    const char* name;
    const char* source;
    const char* function;       // the name of the last definition
    const char* returnType;
    Strings parameters;
};

class Definitions : public Grammar, public ::testing::WithParamInterface<DefinitionCase> {};

TEST_P(Definitions, NameReturnTypeAndParameters) {
    const CProgram program = Parsed(GetParam().source);
    // back() on an empty vector is undefined, so the test must stop here if nothing was recorded.
    ASSERT_FALSE(program.functions.empty());
    const CFuncDef& function = program.functions.back();
    EXPECT_EQ(function.name, GetParam().function);
    EXPECT_EQ(TypeText(function.return_type), GetParam().returnType);
    EXPECT_EQ(Parameters(function), GetParam().parameters);
}

// The name of a row becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. In FunctionReturningPointer the inner list belongs to pick and the outer
// one to the function it points to, hence a:int without b.
INSTANTIATE_TEST_SUITE_P(
    Cases, Definitions,
    ::testing::Values(
        DefinitionCase{"Plain", "void f(int a, char *b) {}", "f", "void", {"a:int", "b:char*"}},
        DefinitionCase{"VoidList", "int f(void) {}", "f", "int", {":void"}},
        DefinitionCase{"EmptyList", "int f() {}", "f", "int", {}},
        DefinitionCase{"OldStyle", "int f(a, b) int a; char b; {}", "f", "int", {"a:int", "b:char"}},
        DefinitionCase{"PrototypeParametersDropped", "int g(int a);\nvoid f(int x) {}", "f", "void", {"x:int"}},
        DefinitionCase{"UnsignedAlone", "void f(unsigned n, char c) {}", "f", "void", {"n:", "c:char"}},
        // A return type of specifiers without a base type is still the return type.
        DefinitionCase{"UnsignedReturn", "unsigned f(void) {}", "f", "", {":void"}},
        DefinitionCase{"Qualifiers", "static const char **f(volatile int *p) {}", "f", "const char**", {"p:volatile int*"}},
        DefinitionCase{"TypedefNames", "typedef struct { int a; } S;\nS *f(S s) {}", "f", "S*", {"s:S"}},
        DefinitionCase{"StructAndEnum", "struct P { int x; };\nenum E { A, B, };\nvoid f(struct P *p, enum E e) {}",
                       "f", "void", {"p:struct_union*", "e:enum"}},
        DefinitionCase{"UnnamedAndEllipsis", "void f(int, char *, ...) {}", "f", "void", {":int", ":char*"}},
        // A parameter that is itself a function declarator keeps the definition's own name and list.
        DefinitionCase{"FunctionPointerParameter", "void apply(int (*op)(int, int), int a) { op(a, a); }",
                       "apply", "void", {"op:int*", "a:int"}},
        DefinitionCase{"NamedPointerParameters", "void apply(int (*op)(int x, int y), int a) {}",
                       "apply", "void", {"op:int*", "a:int"}},
        DefinitionCase{"AbstractPointerParameter", "void apply(int (*)(int, int), int a) {}",
                       "apply", "void", {":int*", "a:int"}},
        DefinitionCase{"FunctionReturningPointer", "void (*pick(int a))(int b) { return 0; }",
                       "pick", "void*", {"a:int"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is compared here: the check is the one in Parsed, that no message appears. The sources
// cover names used in several roles, such as S as tag, typedef and variable at once, a dangling
// else, trailing commas and an empty text.
TEST_F(Grammar, AcceptsTheDialect) {
    const char* sources[] = {
        "",
        "typedef int T; T x;",
        "typedef struct { int a; } S; S s; void f(void) { s.a = 1; a = 2; }",
        "typedef struct S { int a; } S; struct S S;",
        "void f(void) { if (a) if (b) x(); else y(); }",
        "char *s = \"a\" \"b\"; int t[] = { 1, 2, };",
        "int f(void) { int (*p)(int) = g; x = (int) sizeof(struct P *) + (*p)(1); "
        "switch (x) { case 1: break; default: goto out; } out: return x ? 1 : 0; }",
        "void f(void) { do x++; while (x < 3); for (;;) break; for (i = 0; i < 3; i++) continue; }",
        "int f(a, ...) int a; { return a; }",
    };
    for (const char* source : sources) {
        Parsed(source);
    }
}

// Without definitions only the frame of the dump is left, so the exact text also fixes its blank
// lines.
TEST_F(Grammar, EmptyProgramDump) {
    const CProgram program = Parsed("");
    std::ostringstream dump;
    program.Print(dump);
    EXPECT_EQ(dump.str(), "beginning\n\nend\n\n");
}

// Only the last call of an expression statement gets the position of its ";".
TEST_F(Grammar, CallEnds) {
    // The calls are listed in the order f, g, h, k, so the outer h comes before its argument k,
    // and k is the last call of its statement.
    const std::string source = "int main() {\n x = f(1);\n if (g(1)) y = 2;\n h(k(1));\n}\n";
    const CProgram program = Parsed(source);
    ASSERT_EQ(program.functions.size(), 1u);
    const std::vector<CCallSite>& calls = program.functions[0].calls;
    ASSERT_EQ(calls.size(), 4u);
    // The first semicolon is at offset 22 of the text, so the recorded position is 23.
    const int firstSemicolon = static_cast<int>(source.find(';')) + 1;
    EXPECT_EQ(calls[0].callee, "f");
    EXPECT_EQ(calls[0].end_position, firstSemicolon);
    EXPECT_EQ(calls[1].callee, "g");
    // g stands in the condition of an if, which no semicolon ends, so its end stays 0. The same
    // value for h below has another reason: k takes the end of their common statement.
    EXPECT_EQ(calls[1].end_position, 0);
    EXPECT_EQ(calls[2].end_position, 0);
    EXPECT_EQ(calls[3].callee, "k");
    EXPECT_EQ(calls[3].end_position, static_cast<int>(source.rfind(';')) + 1);
}

// For s.g(1) the name nearest the argument list is g, not the object s; for (*fp)(2) it is the
// pointer fp, as the star and parentheses are no identifiers.
TEST_F(Grammar, CalleeIsTheLastIdentifier) {
    const CProgram program = Parsed("void f(void) { s.g(1); (*fp)(2); }");
    ASSERT_EQ(program.functions[0].calls.size(), 2u);
    EXPECT_EQ(program.functions[0].calls[0].callee, "g");
    EXPECT_EQ(program.functions[0].calls[1].callee, "fp");
}

TEST_F(Grammar, DefinitionWithoutTypeIsRecordedWithAMessage) {
    CProgram program;
    // The parse succeeds although it shows a message, so Parsed cannot be used here.
    EXPECT_EQ(ParseText(program, "main() {}"), 0);
    EXPECT_EQ(PromptTexts(), Strings{"Error at line 1: {\n"});
    ASSERT_EQ(program.functions.size(), 1u);
    EXPECT_EQ(program.functions[0].name, "main");
    EXPECT_FALSE(program.functions[0].return_type);
    EXPECT_EQ(program.functions[0].start_line, 0);
}

TEST_F(Grammar, SyntaxErrorKeepsEarlierFunctions) {
    CProgram program;
    // The error lies inside the body of b, so b is not recorded although its name and parameters
    // were already read.
    EXPECT_NE(ParseText(program, "void a(void) {}\nvoid b(void) { x = ; }\n"), 0);
    EXPECT_EQ(PromptTexts(), Strings{"Error at line 2: ;\n"});
    ASSERT_EQ(program.functions.size(), 1u);
    EXPECT_EQ(program.functions[0].name, "a");
}

// Only quoted headers beside the file are read, so a type that only a system header outside the
// standard ones defines is an identifier.
TEST_F(Grammar, HeaderTypesAreUnknown) {
    CProgram program;
    EXPECT_NE(ParseText(program, "#include <gtk/gtk.h>\nvoid f(GtkWidget *w) {}\n"), 0);
    // The unknown name alone is accepted as an identifier in the list; the star after it is the
    // first token that does not fit.
    EXPECT_EQ(PromptTexts(), Strings{"Error at line 2: *\n"});
}

// A lexer message wins over a parser message, and shows after a successful parse too.
TEST_F(Grammar, NonStandardCharacterMessage) {
    CProgram program;
    // The lexer reports the character and reading goes on, so the result is still 0.
    EXPECT_EQ(ParseText(program, "void f(void) {}\n@\n"), 0);
    EXPECT_EQ(PromptTexts(), Strings{"Found non-standard character at line 2\n"});
    EXPECT_NE(ParseText(program, "@\nint f( {"), 0);
    EXPECT_EQ(PromptTexts().back(), "Found non-standard character at line 1\n");
}

// One construct nested or chained to a depth: before, the opening part once per level (each '#' is
// the level's number), the innermost part, the closing part once per level, after.
struct NestingCase {
    const char* name;
    const char* before;
    const char* open;
    const char* innermost;
    const char* close;
    const char* after;
};

// Depth 2 of ElseIfChain gives "if (x == 0) g(0);", "else if (x == 1) g(1);" and "else g(x);" on
// three lines.
std::string NestedFunction(const NestingCase& nesting, int depth) {
    std::string body = nesting.before;
    for (int level = 0; level < depth; ++level) {
        for (const char* c = nesting.open; *c != '\0'; ++c) {
            // The level number keeps stacked case labels distinct, as C allows no duplicates in
            // one switch.
            body += *c == '#' ? std::to_string(level) : std::string(1, *c);
        }
    }
    body += nesting.innermost;
    for (int level = 0; level < depth; ++level) {
        body += nesting.close;
    }
    // The prototype of g is not a definition, so f is the only function recorded. Its closing
    // brace must stay the last one in the text, because the test finds it with rfind.
    return "int g(int);\nvoid f(int x)\n{\n" + body + nesting.after + "\n}\n";
}

// GoogleTest finds this overload by the namespace of the type and prints the name of the case
// instead of its raw bytes.
void PrintTo(const NestingCase& nesting, std::ostream* out) { *out << nesting.name; }

class Nesting : public Grammar, public ::testing::WithParamInterface<NestingCase> {};

// Generated sources nest far deeper than hand-written ones; the function's end, which comes off
// the parser's location stack, must survive the stack's growth.
TEST_P(Nesting, ThousandsDeep) {
    const std::string source = NestedFunction(GetParam(), 3000);
    const CProgram program = Parsed(source);
    ASSERT_EQ(program.functions.size(), 1u);
    const CFuncDef& function = program.functions[0];
    EXPECT_EQ(function.name, "f");
    EXPECT_EQ(function.end_position, static_cast<int>(source.rfind('}')) + 1);
    // The text ends with a line end right after the closing brace, so the number of LFs equals the
    // line of that brace.
    EXPECT_EQ(function.end_line, static_cast<int>(std::count(source.begin(), source.end(), '\n')));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Nesting,
    ::testing::Values(
        NestingCase{"ElseIfChain", "", "if (x == #) g(#);\nelse ", "g(x);", "", ""},
        NestingCase{"ChainedConditional", "x = ", "x == # ? # :\n", "g(x)", "", ";"},
        NestingCase{"StackedCaseLabels", "switch (x) {\n", "case #:\n", "g(x);", "", "\n}"},
        NestingCase{"ParenthesisedSums", "x = ", "(x +\n", "g(x)", ")", ";"},
        NestingCase{"Blocks", "", "{\n", "g(x);", "}", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Beyond the limit the parse stops with its own message rather than a syntax error at a valid
// token; the functions before it stay.
TEST_F(Grammar, NestingBeyondTheLimitIsTooDeep) {
    CProgram program;
    // Each open parenthesis waits on the parser stack for its partner, so 100001 of them cannot
    // fit into 100000 entries.
    const std::string parentheses(100001, '(');
    EXPECT_NE(ParseText(program, "void a(void) {}\nint x = " + parentheses + "1;\n"), 0);
    EXPECT_EQ(PromptTexts(), Strings{"Error at line 2: the program is nested too deeply (more than "
                                     "100000 parser stack entries)\n"});
    ASSERT_EQ(program.functions.size(), 1u);
    EXPECT_EQ(program.functions[0].name, "a");
}

class GrammarLineEnds : public Grammar, public ::testing::WithParamInterface<LineEnd> {};

// Every recorded position points at its bytes in the file as stored, and the lines are right.
TEST_P(GrammarLineEnds, PositionsAndLines) {
    // The line ends are converted before the parse, so with CR LF each earlier line moves the
    // positions by one byte while the line numbers stay the same.
    const std::string source = WithLineEnd(
        "/* head */\n#define N 3\nstatic int\nadd(int a, int b)\n{\n  return a + b;\n}\n\n"
        "void top(int *r)\n{\n  *r = add(1,\n   2);\n  top(r);\n}\n",
        GetParam());
    const CProgram program = Parsed(source);
    ASSERT_EQ(program.functions.size(), 2u);
    const CFuncDef& add = program.functions[0];
    const CFuncDef& top = program.functions[1];
    EXPECT_EQ(add.start_line, 3);
    EXPECT_EQ(add.end_line, 7);
    EXPECT_EQ(top.start_line, 9);
    EXPECT_EQ(top.end_line, 14);
    for (const CFuncDef* function : {&add, &top}) {
        EXPECT_EQ(source.substr(static_cast<size_t>(function->name_position) - 1, function->name.size()),
                  function->name);
        EXPECT_EQ(source[static_cast<size_t>(function->end_position) - 1], '}');
    }
    ASSERT_EQ(top.calls.size(), 2u);
    // The call of add runs over two lines, so its end is looked up on the line after its callee.
    for (const CCallSite& call : top.calls) {
        EXPECT_EQ(source.substr(static_cast<size_t>(call.position) - 1, call.callee.size()), call.callee);
        EXPECT_EQ(source[static_cast<size_t>(call.end_position) - 1], ';');
    }
}

INSTANTIATE_TEST_SUITE_P(Both, GrammarLineEnds, ::testing::Values(LineEnd::kLf, LineEnd::kCrLf),
                         [](const auto& info) { return LineEndName(info.param); });

}  // namespace
}  // namespace kestrova::testing

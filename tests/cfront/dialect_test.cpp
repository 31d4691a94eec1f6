// The C that users really have: C99, compiler extensions, old-style definitions, array
// parameters, and the types their own headers define.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cfront_test_support.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

using Strings = std::vector<std::string>;

// "name:type" for each parameter of the last definition.
Strings LastParameters(const CProgram& program) {
    Strings out;
    if (program.functions.empty()) {
        return out;
    }
    for (const CParamDecl& parameter : program.functions.back().parameters) {
        std::ostringstream type;
        if (parameter.type) {
            parameter.type->Print(type);
        }
        out.push_back(parameter.name + ":" + type.str());
    }
    return out;
}

struct DialectCase {
    const char* name;
    const char* source;
    Strings parameters;  // of the last definition
};

class Dialect : public ParsingTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(Dialect, ParsesWithItsParameters) {
    const CProgram program = Parsed(GetParam().source);
    EXPECT_EQ(LastParameters(program), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dialect,
    ::testing::Values(
        DialectCase{"DeclarationAfterStatement", "void f(int n) { n++; int m = n; g(m); }", {"n:int"}},
        DialectCase{"ForDeclaration", "void f(int n) { for (int i = 0, j = 1; i < n; i++) g(i, j); }", {"n:int"}},
        DialectCase{"InlineAndRestrict", "static inline void f(int *restrict p, int *__restrict__ q) {}", {"p:int*", "q:int*"}},
        DialectCase{"BoolAndStandardTypes", "void f(_Bool a, bool b, size_t n, uint8_t *p, FILE *fp, va_list ap) {}",
                    {"a:_Bool", "b:bool", "n:size_t", "p:uint8_t*", "fp:FILE*", "ap:va_list"}},
        DialectCase{"LongLongAndWide", "void f(long long x) { unsigned long long y = 1ULL; wchar_t *s = L\"w\"; int c = L'c'; }",
                    {"x:long"}},
        DialectCase{"DesignatedInitializers", "struct P { int x, y; };\nstruct P p = { .y = 2, .x = 1 };\n"
                                              "int t[8] = { [0] = 1, [2 ... 3] = 2 };\nvoid f(void) { struct P q = { .x = g(1) }; }",
                    {":void"}},
        DialectCase{"CompoundLiterals", "struct P { int x, y; };\nvoid f(struct P *p) { *p = (struct P){ 1, 2 }; g((int[]){ 1, 2, }); }",
                    {"p:struct_union*"}},
        DialectCase{"Attributes", "struct __attribute__((packed)) S { int a; } __attribute__((aligned(4)));\n"
                                  "void f(int a __attribute__((unused))) __attribute__((noreturn));\n"
                                  "__attribute__((weak)) void f(int a) {}", {"a:int"}},
        DialectCase{"Extension", "__extension__ typedef long long ll;\nvoid f(ll a) { a = __extension__ 1LL; }", {"a:ll"}},
        DialectCase{"AsmStatements", "__asm__(\".global x\");\nvoid f(int a) { asm(\"nop\"); __asm__ __volatile__ (\"\" : : \"r\"(a) : \"memory\"); "
                                     "register int r asm(\"r0\"); }", {"a:int"}},
        DialectCase{"MacroArgumentsThatAreTypes", "void f(int n, ...) { va_list ap; va_start(ap, n); int x = va_arg(ap, int); "
                                                  "size_t o = offsetof(struct S, m); va_end(ap); }", {"n:int"}},
        DialectCase{"StraySemicolons", "void f(int a) {};\n;", {"a:int"}},
        DialectCase{"OldStyleTypes", "int f(a, b, c) char **a; int *b; unsigned c; { return 0; }", {"a:char**", "b:int*", "c:"}},
        DialectCase{"OldStyleUndeclared", "int f(a, b) int *b; { return 0; }", {"a:", "b:int*"}},
        DialectCase{"OldStyleSharedSpecifiers", "void f(a, b) int *a, b; {}", {"a:int*", "b:int"}},
        // Only the dimension next to the name decays to a pointer.
        DialectCase{"ArrayParameters", "void f(int a[], int b[8], int *c[4], int d[4][4], int (*e)[4]) {}",
                    {"a:int*", "b:int*", "c:int**", "d:int*", "e:int*"}},
        // A name in a dimension is not the parameter's.
        DialectCase{"DimensionsThatNameThings", "#define N 8\nvoid f(int n, int a[N * n], int (*op)(int x[N]), int z[sizeof(int)], short w) {}",
                    {"n:int", "a:int*", "op:int*", "z:int*", "w:short"}},
        DialectCase{"ArrayInsideAFunctionPointerParameter", "void f(int (*op)(int x[]), int y[]) {}", {"op:int*", "y:int*"}},
        DialectCase{"OldStyleArray", "void f(a) int a[]; {}", {"a:int*"}},
        DialectCase{"TypeMacros", "#define REAL double\n#define u8 unsigned char\n#define INLINE static inline\n#define IN\n"
                                  "#define PACKED __attribute__((packed))\nINLINE void f(IN REAL x, u8 *p) {}", {"x:REAL", "p:u8*"}},
        // The latest definition counts; a typedef of the name outlives its macro.
        DialectCase{"UndefinedMacros", "typedef int word;\n#define REAL double\n#define IN\n#define word long\n"
                                       "#undef REAL\n#undef IN\n#undef word\n#define IN(x) x\n"
                                       "void f(int REAL, int IN, word w) {}", {"REAL:int", "IN:int", "w:word"}},
        DialectCase{"HexFloatsAndBinaryConstants", "double f(int m) { return 0x1.8p3 + 0x.8p-1f + 0xAp0L + (m & 0b101u); }",
                    {"m:int"}},
        DialectCase{"AnonymousMembers", "struct R { int k; union { int a; float b; }; struct { int x, y; }; };\n"
                                        "void f(struct R *r) {}", {"r:struct_union*"}},
        // Macros that stand for string literals join the literals beside them.
        DialectCase{"StringMacros", "#define FMT \"%d\\n\"\n#define WIDE L\"a\" FMT \"b\" PRIx64\n"
                                    "void f(uint32_t x) { printf(\"%\" PRIu32 \"\\n\", x); printf(\"v=\" FMT WIDE, x); }",
                    {"x:uint32_t"}},
        DialectCase{"CaseRangesAndStatementExpressions",
                    "void f(int x) { switch (x) { case 1 ... 5: break; } int y = ({ int z = x; z * 2; }); }", {"x:int"}},
        DialectCase{"C11Words", "_Static_assert(sizeof(int) == 4, \"int\");\n_Alignas(8) int a; _Thread_local int b; "
                                "_Atomic int c; double _Complex d;\nvoid f(__typeof__(a) n) { static_assert(1, \"x\"); "
                                "typeof(n) *k = 0; }", {"n:__typeof__"}},
        // Prototypes wrapped for compilers without them; the identity outlives the «()» of the
        // other branch, and the name stays an identifier where no parenthesis follows it.
        DialectCase{"PrototypeWrappers", "#ifdef __STDC__\n#define P(x) x\n#else\n#define P(x) ()\n#endif\n"
                                         "_Pragma(\"once\")\nint area P((int w, int h));\nint P;\n"
                                         "static void g __P((int *a, int (*cb) P((int))));\n"
                                         "void g(int *a, int (*cb)(int)) { P = cb(P(a[0])) + (P); }",
                    {"a:int*", "cb:int*"}},
        // A program of the original dialect that uses later keywords as names opens as it did.
        DialectCase{"LaterKeywordsAsNames", "#define X \\\n  1\nint asm; int inline = 2;\n"
                                            "void f(int restrict, long bool, char *typeof) { asm = restrict + inline; }",
                    {"restrict:int", "bool:long", "typeof:char*"}},
        DialectCase{"MacroRedefinedAsFunctionLike", "#define T int\n#undef T\n#define T(x) x\nvoid f(int T) {}", {"T:int"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rewriter's positions stay those of the file when the lexer drops words and skips lines.
TEST_F(ParsingTest, PositionsSurviveSkippedText) {
    const std::string source = WithCrLf(
        "#if 0\nvoid f(void) { don't }\n#endif\n#define LONG_MACRO(a, b) \\\n  ((a) + \\\n   (b))\n"
        "static __inline__ void g(int *restrict p)\n{\n  __asm__(\"nop\");\n  h(1);\n}\n");
    const CProgram program = Parsed(source);
    ASSERT_EQ(program.functions.size(), 1u);
    const CFuncDef& g = program.functions[0];
    EXPECT_EQ(source.substr(static_cast<size_t>(g.name_position) - 1, 1), "g");
    EXPECT_EQ(g.start_line, 7);
    EXPECT_EQ(g.end_line, 11);
    ASSERT_EQ(g.calls.size(), 1u);
    EXPECT_EQ(source.substr(static_cast<size_t>(g.calls[0].position) - 1, 5), "h(1);");
    EXPECT_EQ(source[static_cast<size_t>(g.calls[0].end_position) - 1], ';');
}

class Headers : public KestrovaTest {
protected:
    CProgram ParsedFile(const std::string& source) {
        CProgram program;
        EXPECT_EQ(ParseFile(program, scratch_.Write("prog.c", source)), 0);
        return program;
    }

    ScratchDirectory scratch_;
};

TEST_F(Headers, TypesOfQuotedHeadersBesideTheFile) {
    scratch_.Write("types.h", "#ifndef TYPES_H\n#define TYPES_H\n#include \"more.h\"\n#include \"types.h\"\n"
                              "typedef struct { int re, im; } cplx;\n#define SAMPLE short\n"
                              "enum mode { A, B };\nvoid helper(cplx *c) { other(); }\n#endif\n");
    scratch_.Write("more.h", "typedef unsigned int word;\n");
    const std::string source = "#include \"types.h\"\nvoid f(cplx *c, SAMPLE s, word w, enum mode m) { g(); }\n";
    const CProgram program = ParsedFile(source);
    EXPECT_TRUE(PromptTexts().empty());
    EXPECT_EQ(LogText(), "");
    // The header's definition is not the file's, and no position of it reaches the file's.
    ASSERT_EQ(program.functions.size(), 1u);
    EXPECT_EQ(program.functions[0].name, "f");
    EXPECT_EQ(program.functions[0].name_position, static_cast<int>(source.find("f(")) + 1);
    EXPECT_EQ(program.functions[0].calls.at(0).position, static_cast<int>(source.find("g()")) + 1);
    EXPECT_EQ(LastParameters(program), (Strings{"c:cplx*", "s:SAMPLE", "w:word", "m:enum"}));
}

// A header that is missing or does not parse is a log line: what it defined before the error
// still counts, and the source may well parse without the rest.
TEST_F(Headers, MissingOrBrokenHeadersAreLogged) {
    scratch_.Write("broken.h", "typedef int good;\nint x = ;\ntypedef int never;\n");
    const CProgram program = ParsedFile("#include \"missing.h\"\n#include \"broken.h\"\nvoid f(good g) {}\n");
    EXPECT_TRUE(PromptTexts().empty());
    const std::string broken = scratch_.File("broken.h");
    EXPECT_EQ(LogText(), scratch_.File("missing.h") +
                             ": header not found beside the C file; the types it defines are "
                             "unknown\n" +
                             broken +
                             ": header not parsed, only the types before the error are known: "
                             "Error at line 2: ;\n"
                             "Error: " + broken +
                             ":2:9: the C parser stops at \";\"\nint x = ;\n        ^\n");
    EXPECT_EQ(LastParameters(program), Strings{"g:good"});
}

// Without a file there is no folder, and headers are not looked for.
// An included «.c» file adds its functions, with its own positions and the line of the main file's
// «#include»; a slave program cut for one of them ends with that «#include».
TEST_F(Headers, IncludedSourcesBringTheirFunctions) {
    scratch_.Write("lib/leaf.c", "int leaf(int x) { return x + 1; }\nvoid bump(int *x) { *x = leaf(*x); }\n");
    scratch_.Write("lib/helper.c", "#include \"leaf.c\"\nvoid scale(int *v) { *v = leaf(*v); }\n");
    const std::string source = "void first(int *a) { *a = 3; }\n#include \"lib/helper.c\"\n"
                               "void top(int *p) { scale(p); bump(p); }\n";
    const std::string path = scratch_.Write("prog.c", source);
    CProgram program = ParsedFile(source);
    EXPECT_EQ(LogText(), "");
    Strings names;
    for (const CFuncDef& function : program.functions) {
        names.push_back(function.name + "@" + function.file + ":" + std::to_string(function.include_line));
    }
    const std::string leaf = scratch_.File("lib/leaf.c");
    EXPECT_EQ(names, (Strings{"first@:0", "leaf@" + leaf + ":2", "bump@" + leaf + ":2",
                              "scale@" + scratch_.File("lib/helper.c") + ":2", "top@:0"}));
    ExpectPositionsPointAtTheirBytes(path);

    std::string script;
    ASSERT_TRUE(ExtractFunctionSource(program, script, "bump", path));
    EXPECT_EQ(script, "#include \"lib/helper.c\"\r\n");
    program = ParsedFile(source);
    ASSERT_TRUE(ExtractFunctionSource(program, script, "top", path));
    EXPECT_EQ(script, "#include \"lib/helper.c\"\r\nvoid top(int *p) { scale(p); bump(p); }\r\n");
}

// A table read in place whose entries invoke macros, with an argument over two lines, a macro in
// an argument, «#» and «##»: the tokens the expander holds outlive the included file's own text.
TEST_F(Headers, MacrosOfATableReadInPlaceExpand) {
    scratch_.Write("table.inc", "Q(1),\nQ(lookup(2)\n  + 1), Q(P),\nJ(we, ight)(S(t[0]))\n");
    const std::string source =
        "#define Q(x) ((x) * 2 + lookup(x))\n#define P weight(3)\n#define S(x) #x\n"
        "#define J(a, b) a ## b\nint lookup(int v);\nvoid fill(int *t)\n{\n    int table[] = {\n"
        "#include \"table.inc\"\n    };\n    *t = table[0];\n}\n";
    const CProgram program = ParsedFile(source);
    EXPECT_EQ(LogText(), "");
    ASSERT_EQ(program.functions.size(), 1u);
    Strings callees;
    for (const CCallSite& call : program.functions[0].calls) {
        callees.push_back(call.callee);
    }
    EXPECT_EQ(callees, (Strings{"lookup", "lookup", "lookup", "lookup", "weight", "lookup",
                                "weight", "weight"}));
}

// Headers that include each other under other names, as gcc reads them: each file once. The parse
// and the list of headers to copy once overflowed the stack on "./a.h", "././a.h", ...
TEST_F(Headers, HeadersThatIncludeEachOtherAreReadOnce) {
    scratch_.Write("a.h", "#ifndef A_H\n#define A_H\n#include \"./b.h\"\ntypedef int a_t;\n#endif\n");
    scratch_.Write("b.h", "#ifndef B_H\n#define B_H\n#include \"./a.h\"\ntypedef int b_t;\n#endif\n");
    const std::string path = scratch_.Write("prog.c", "#include \"a.h\"\nvoid f(a_t x, b_t y) {}\n");
    CProgram program;
    EXPECT_EQ(ParseFile(program, path), 0);
    EXPECT_EQ(LastParameters(program), (Strings{"x:a_t", "y:b_t"}));
    EXPECT_EQ(QuotedHeaders(path), (Strings{scratch_.File("a.h"), scratch_.File("./b.h")}));
}

// A NUL byte ends a name for the file system, so "a.h\0x" would name a.h; a chain of headers
// deeper than compilers go ends with a message rather than the stack.
TEST_F(Headers, NamesWithANulAndDeepChainsAreRefused) {
    scratch_.Write("a.h", "typedef int a_t;\n");
    std::string withNul = "#include \"a.h";
    withNul += '\0';
    withNul += "x\"\nvoid f(void) {}\n";
    ParsedFile(withNul);
    EXPECT_EQ(LogText(), "#include \"a.h...\": a name holding a NUL byte names no file; not read\n");

    log_.Clear();
    for (int i = 0; i < 250; ++i) {
        scratch_.Write("h" + std::to_string(i) + ".h", "#include \"h" + std::to_string(i + 1) + ".h\"\n");
    }
    const std::string path = scratch_.Write("deep.c", "#include \"h0.h\"\nvoid f(void) {}\n");
    CProgram program;
    EXPECT_EQ(ParseFile(program, path), 0);
    EXPECT_EQ(LogText(), scratch_.File("h200.h") + ": not read, includes nested more than 200 deep\n");
    EXPECT_EQ(QuotedHeaders(path).size(), 200u);
}

TEST_F(Headers, SourcesWithoutAFileReadNoHeaders) {
    CProgram program;
    EXPECT_EQ(ParseText(program, "#include \"types.h\"\nvoid f(void) {}\n"), 0);
    EXPECT_EQ(LogText(), "");
}

}  // namespace
}  // namespace kestrova::testing

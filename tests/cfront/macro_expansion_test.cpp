// Macros expanded as the preprocessor does, on the tokens the parser takes, and the positions
// those tokens keep in the user's file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/c_lexer.h"
#include "cfront/c_parser.h"
#include "cfront_test_support.h"

namespace kestrova::testing {
namespace {

struct Lexed {
    std::string text;
    int position;
    int invocation;
    std::string macro;
};

// allowance: tokens one invocation may make, when a test wants a small one.
std::vector<Lexed> Tokens(const std::string& source, size_t allowance = 0) {
    CProgram program;
    CParser parser(program, std::string());
    CLexer lexer(parser);
    parser.Link(lexer);
    if (allowance != 0) {
        lexer.SetExpansionAllowance(allowance);
    }
    EXPECT_TRUE(lexer.SetInput(source));
    std::vector<Lexed> tokens;
    while (lexer.NextToken() != 0) {
        tokens.push_back(
            {std::string(lexer.TokenText()), lexer.TokenPosition(), lexer.TokenInvocation(),
             lexer.TokenMacro()});
    }
    return tokens;
}

// The expansion's text, without blanks, as compilers' -E output is compared.
std::string Expansion(const std::string& source) {
    std::string text;
    for (const Lexed& token : Tokens(source)) {
        text += token.text;
    }
    return text;
}

std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

TEST(MacroExpansion, IsWhatTheStandardSays) {
    const struct {
        const char* source;
        const char* expansion;
    } rows[] = {
        // The standard's example of rescanning and hide sets.
        {"#define x 3\n#define f(a) f(x * (a))\n#undef x\n#define x 2\n#define g f\n"
         "#define z z[0]\n#define h g(~\n#define m(a) a(w)\n#define w 0,1\n#define t(a) a\n"
         "#define p() int\n#define q(x) x\n#define r(x,y) x ## y\n"
         "f(y+1) + f(f(z)) % t(t(g)(0) + t)(1);\ng(x+(3,4)-w) | h 5) & m\n(f)^m(m);\n"
         "p() i[q()] = { q(1), r(2,3), r(4,), r(,5), r(,) };\n",
         "f(2 * (y+1)) + f(2 * (f(2 * (z[0])))) % f(2 * (0)) + t(1);"
         "f(2 * (2+(3,4)-0,1)) | f(2 * (~ 5)) & f(2 * (0,1))^m(0,1);"
         "int i[] = { 1, 23, 4, 5, };"},
        {"#define IS ==\nif (m IS 1) x;", "if(m==1)x;"},
        {"#define EACH(i,n) for((i)=0;(i)<(n);(i)++)\nEACH(i,3) { x++; }",
         "for((i)=0;(i)<(3);(i)++){x++;}"},
        {"#define TWICE(s) s; s\nTWICE(f(v));", "f(v);f(v);"},
        {"#define LOG(fmt, ...) printf(fmt, ##__VA_ARGS__)\nLOG(\"a\"); LOG(\"b\", 1, (2, 3));",
         "printf(\"a\");printf(\"b\",1,(2,3));"},
        {"#define V(...) f(__VA_ARGS__)\n#define N(a, rest...) g(a, rest)\nV(); V(a, b); N(1, 2, 3);",
         "f();f(a,b);g(1,2,3);"},
        {"#define cat(a, b) a ## b\n#define xcat(a, b) cat(a, b)\n#define ONE 1\n"
         "cat(x, y) cat(, z) cat(w, ) cat(ONE, 2) xcat(ONE, 2) cat(+, =) cat(a, b)c;",
         "xyzwONE212+=abc;"},
        // No macro is expanded inside its own expansion.
        {"#define A B\n#define B A\n#define foo foo + 1\n#define f(x) x f\nA B foo f(1)(2);",
         "ABfoo+11f(2);"},
        // Not invocations: no parenthesis, a wrong number of arguments, no end.
        {"#define f(x) (x + 1)\n#define two(a, b) a\nint f; f\n(2); two(1); f(3", "intf;(2+1);two(1);f(3"},
        {"#define LOG(fmt, ...) printf(fmt __VA_OPT__(,) __VA_ARGS__)\nLOG(\"a\"); LOG(\"b\", 1);",
         "printf(\"a\");printf(\"b\",1);"},
        // Object-like macros that stand for braces, and one defined by a conditional.
        {"#define BEGIN {\n#define END }\n#if 1\n#define K 4\n#endif\nvoid f(void) BEGIN g(K); END",
         "voidf(void){g(4);}"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WithoutBlanks(Expansion(row.source)), WithoutBlanks(row.expansion))
            << row.source;
    }
}

TEST(MacroExpansion, TokensOfABodyStandAtTheInvocationAndArgumentsAtTheirOwnBytes) {
    const std::string source = "#define TWICE(s) s; s\nTWICE(f(v));\n";
    const int invocation = static_cast<int>(source.find("TWICE(f")) + 1;
    const int f = static_cast<int>(source.find("f(v)")) + 1;
    const std::vector<Lexed> tokens = Tokens(source);
    ASSERT_EQ(tokens.size(), 10u);
    // f ( v ) ; f ( v ) ;
    EXPECT_EQ(tokens[0].position, f);
    EXPECT_EQ(tokens[0].invocation, invocation);
    EXPECT_EQ(tokens[0].macro, "");
    EXPECT_EQ(tokens[4].text, ";");
    EXPECT_EQ(tokens[4].position, invocation);
    EXPECT_EQ(tokens[4].macro, "TWICE");
    EXPECT_EQ(tokens[5].position, f);
    EXPECT_EQ(tokens[9].position, invocation + 11);  // the user's own ";"
    EXPECT_EQ(tokens[9].invocation, 0);
}

TEST(MacroExpansion, StringizesTheArgumentsSpelling) {
    const std::vector<Lexed> tokens =
        Tokens("#define str(x) #x\nstr(a  +\tb) str( \"q\\n\" ) str();");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].text, "\"a + b\"");
    EXPECT_EQ(tokens[1].text, R"("\"q\\n\"")");
    EXPECT_EQ(tokens[2].text, "\"\"");
}

// Input made to exhaust the expander: each of these ends, with a bounded stack and memory, in
// about the time of its size.
TEST(MacroExpansion, HostileNestingChainsAndListsEnd) {
    // Arguments nested deeper than the expander recurses are left as written.
    const auto nested = [](int depth) {
        std::string source = "#define f(x) x\n";
        for (int i = 0; i < depth; ++i) {
            source += "f(";
        }
        return source + "1" + std::string(static_cast<size_t>(depth), ')') + ";";
    };
    EXPECT_EQ(Expansion(nested(50)), "1;");
    EXPECT_EQ(Tokens(nested(5000)).back().text, ";");

    std::string chain;
    for (int i = 1; i < 5000; ++i) {
        chain += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + " x\n";
    }
    chain += "M1;\n";
    EXPECT_EQ(Tokens(chain).back().text, ";");

    std::string unclosed = "#define f(x) x\n";
    for (int i = 0; i < 20000; ++i) {
        unclosed += "f(";
    }
    EXPECT_EQ(Tokens(unclosed).size(), 40000u);
}

// A definition that a directive read ahead of the parser replaces stays alive while the tokens of
// its expansion name it, also one that a header expanded first.
TEST(MacroExpansion, DefinitionsOutliveTheirUndef) {
    ScratchDirectory folder;
    folder.Write("h.h", "#define G(x) x\n#define X G\nint a = X(1);\n");
    const std::string path = folder.Write(
        "main.c", "#include \"h.h\"\nint b = X\n#undef X\n;\nvoid f(void) { }\n");
    CProgram program;
    ASSERT_EQ(ParseFile(program, path), 0);
    ASSERT_EQ(program.functions.size(), 1u);
}

// «#define aN aN-1 aN-1» down to «a0 x»: aN makes 2^N tokens.
std::string DoublingMacros(int levels) {
    std::string source = "#define a0 x\n";
    for (int level = 1; level <= levels; ++level) {
        const std::string below = "a" + std::to_string(level - 1);
        source += "#define a" + std::to_string(level) + " " + below + " " + below + "\n";
    }
    return source;
}

// Each invocation in the source has its own allowance: many large expansions in one file do not
// stop the later ones.
TEST(MacroExpansion, EveryInvocationHasItsOwnAllowance) {
    std::string source = DoublingMacros(9) + "#define F(v) (v)\n";
    for (int i = 0; i < 10; ++i) {
        source += "a9\n";
    }
    source += "F(g(1));";
    // Each a9 makes 1022 tokens on its way to 512, the ten together ten times as many.
    const std::vector<Lexed> tokens = Tokens(source, 2100);
    ASSERT_GE(tokens.size(), 7u);
    EXPECT_EQ(tokens.size(), 10u * (1u << 9) + 7u);
    EXPECT_EQ(tokens[tokens.size() - 6].text, "g");
}

TEST(MacroExpansion, StopsADefinitionThatDoublesAtEachLevel) {
    const std::vector<Lexed> tokens = Tokens(DoublingMacros(40) + "a40;\n", 4096);
    EXPECT_LE(tokens.size(), 2u * 4096u);
    EXPECT_EQ(tokens.back().text, ";");
}

// A word that «##» made and the lexer holds while it reads on (an identity macro's name, typeof,
// asm) keeps its text after the expander lets go of what it made, at the next macro.
TEST(MacroExpansion, PastedWordsOutliveTheirExpansion) {
    const std::string macros = "#define CAT(a, b) a ## b\n#define P(x) x\n#define FOO 1\n";
    const struct {
        const char* source;
        const char* expansion;
    } rows[] = {
        {"CAT(P, ) FOO\n", "P1"},
        {"CAT(type, of)(FOO) y;\n", "typeofy;"},
        {"CAT(as, m)(FOO);\n", "asm;"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Expansion(macros + row.source), row.expansion) << row.source;
    }
}

// What «#» makes lasts while its token does, not for the rest of the parse: each of these calls
// stringizes an expansion of 33 kB, and all of them kept would take 66 MB.
TEST(MacroExpansion, WhatAHashMakesGoesWithItsToken) {
    std::string source = "#define S(x) #x\n#define X(a) S(a)\n#define B0";
    for (int i = 0; i < 8; ++i) {
        source += " " + std::string(64, static_cast<char>('a' + i));
    }
    source +=
        "\n#define B1 B0 B0 B0 B0 B0 B0 B0 B0\n#define B2 B1 B1 B1 B1 B1 B1 B1 B1\n"
        "void g(const char *s);\nvoid f(void)\n{\n";
    for (int i = 0; i < 2000; ++i) {
        source += "    g(X(B2 " + std::to_string(i) + "));\n";
    }
    source += "}\n";
    const std::optional<int> exit =
        ParseUnderMemoryLimit(std::move(source), size_t{24} << 20, [](const CProgram& program) {
            return program.functions.size() == 1 && program.functions[0].calls.size() == 2000;
        });
    if (!exit) {
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
    }
    EXPECT_EQ(*exit, 0);
}

// A chain of invocations whose «##» makes the name of the next, which takes its argument from the
// source: the made texts are let go while the name waits, which keeps its own.
TEST(MacroExpansion, AChainOfPastedNamesKeepsItsTexts) {
    EXPECT_EQ(Expansion("#define A_(x) #x, B ## _\n#define B_(x) #x, A ## _\nA_(0)(1)(2);\n"),
              "\"0\",\"1\",\"2\",B_;");
}

// A «#» of a «#» doubles the text: forty of them nested in a line of source stop at the bytes an
// invocation may make, as its tokens do, rather than take the machine's memory.
TEST(MacroExpansion, StringizingStopsAtTheBytesAnInvocationMayMake) {
    std::string nested = "a";
    for (int i = 0; i < 40; ++i) {
        nested = "E(" + nested + ")";
    }
    const std::string source =
        "#define Q(x) #x\n#define E(x) Q(x)\nconst char *s = " + nested + ";\n";
    const std::optional<int> exit = RunUnderMemoryLimit(size_t{256} << 20, [&] {
        const std::vector<Lexed> tokens = Tokens(source);
        return tokens.size() == 7 && tokens[5].text.size() <= MacroExpander::kMaxBytesPerInvocation;
    });
    if (!exit) {
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
    }
    EXPECT_EQ(*exit, 0);
}

}  // namespace
}  // namespace kestrova::testing

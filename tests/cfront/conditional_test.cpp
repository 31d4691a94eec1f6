// Conditional directives evaluated as the preprocessor does: the expressions, and which branch of
// a source is read.
#include <gtest/gtest.h>

#include "cfront/condition.h"
#include "cfront/macro_table.h"
#include "cfront_test_support.h"

namespace kestrova::testing {
namespace {

// One table serves all rows. An expected std::nullopt means the expression has no value, as with
// an unfinished one or a string, and must not be confused with 0, a valid false.
TEST(Conditions, AreComputedAsThePreprocessorDoes) {
    MacroTable macros;
    macros.DefineObject("ONE", "1");
    macros.DefineObject("TAPS", "(2 * 4)");
    macros.DefineObject("VERSION", "0x0201L");
    // The name inside its own expansion is not expanded again and counts as 0, so SELF gives 0 + 1
    // = 1 instead of recursing.
    macros.DefineObject("SELF", "SELF + 1");
    // It expands to nothing, so "EMPTY + 2" leaves a unary plus: 2.
    macros.DefineObject("EMPTY", "");
    macros.DefineFunction("FEATURE");
    const struct {
        const char* expression;
        std::optional<std::int64_t> value;
    } rows[] = {
        {"0", 0},
        {"defined(ONE) && TAPS > 4", 1},
        {"defined ONE + defined NOTHING", 1},
        {"UNDEFINED_NAME", 0},
        {"VERSION >= 0x0200 && !defined(LEGACY)", 1},
        {"TAPS == 8 ? 10 : 20", 10},
        {"(1 << 4) | 3", 19},
        {"-1 < 0", 1},
        {"'A' == 65 && '\\n' == 10", 1},
        {"010 + 0b11", 11},
        {"__STDC__ && __STDC_VERSION__ >= 199901L && !defined(__cplusplus)", 1},
        {"__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__", 1},
        {"SELF", 1},
        {"EMPTY + 2", 2},
        {"7 / 2 * 2 + 7 % 2", 7},
        {"1 || (1 / 0)", std::nullopt},
        {"FEATURE(X)", std::nullopt},
        {"__has_include(<stdio.h>)", std::nullopt},
        {"1 +", std::nullopt},
        {"\"text\"", std::nullopt},
        {"defined(", std::nullopt},
        {"1.5 > 1", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(EvaluateCondition(row.expression, macros), row.value) << row.expression;
    }
}

class Branches : public ParsingTest {
protected:
    // Names each definition the parse recorded, in order, with a space after it and whatever it
    // returns.
    std::string VoidFunctions(const std::string& source) {
        std::string names;
        // The loop binds to a member of the temporary program, which keeps the whole program alive
        // until the loop ends.
        for (const CFuncDef& function : Parsed(source).functions) {
            names += function.name + " ";
        }
        return names;
    }
};

// ElifChain has two true conditions, LEVEL == 2 and LEVEL > 1, and only the first is read. The
// condition of Unknown calls a function-like macro and has no value, so both branches are read: "a
// b ".
TEST_F(Branches, OnlyTheBranchTakenIsRead) {
    const struct {
        const char* name;
        const char* source;
        const char* functions;
    } rows[] = {
        {"CxxGuard",
         "#ifdef __cplusplus\nextern \"C\" {\n#endif\nvoid f(int *v) { }\n#ifdef __cplusplus\n}\n"
         "#endif\n",
         "f "},
        {"TestMain", "#ifdef TEST\nint main(void) { return 1; }\n#endif\nvoid f(void) { }\n", "f "},
        {"SplitSignature",
         "#ifndef WIDE\nvoid f(short *v)\n#else\nvoid f(long *v)\n#endif\n{ *v = 1; }\n", "f "},
        {"ElifChain",
         "#define LEVEL 2\n#if LEVEL == 1\nvoid one(void) { }\n#elif LEVEL == 2\n"
         "void two(void) { }\n#elif LEVEL > 1\nvoid also(void) { }\n#else\nvoid other(void) { }\n"
         "#endif\n",
         "two "},
        {"Nested",
         "#if 1\n#if 0\nvoid a(void) { }\n#else\nvoid b(void) { }\n#endif\n#else\n#if 1\n"
         "void c(void) { }\n#endif\n#endif\n",
         "b "},
        {"DefinesInSkippedBranchesCountNot",
         "#if 0\n#define ON 1\n#endif\n#ifdef ON\nvoid on(void) { }\n#else\nvoid off(void) { }\n"
         "#endif\n",
         "off "},
        {"Undefined",
         "#define ON 1\n#undef ON\n#if ON\nvoid on(void) { }\n#endif\nvoid f(void) { }\n", "f "},
        {"Unknown", "#define HAS(x) 1\n#if HAS(y)\nvoid a(void) { }\n#else\nvoid b(void) { }\n#endif\n",
         "a b "},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(VoidFunctions(row.source), row.functions) << row.name;
    }
    EXPECT_NE(LogText().find("NOTE:  line 2: the condition of #if HAS(y) cannot be evaluated"),
              std::string::npos)
        << LogText();
}

// Macros must pass both ways: LARGE reaches config.h, which then sets TAPS to 64, and HAVE_FIR and
// TAPS come back to choose fir. If either way failed, the #else would define none instead.
TEST_F(Branches, HeadersDecideAndSeeTheIncludersMacros) {
    ScratchDirectory folder;
    folder.Write("config.h", "#ifdef LARGE\n#define TAPS 64\n#else\n#define TAPS 4\n#endif\n"
                             "#define HAVE_FIR 1\n");
    const std::string source = folder.Write(
        "main.c", "#define LARGE\n#include \"config.h\"\n#if HAVE_FIR && TAPS == 64\n"
                  "void fir(short v[TAPS]) { }\n#else\nvoid none(void) { }\n#endif\n");
    CProgram program;
    ASSERT_EQ(ParseFile(program, source), 0);
    ASSERT_EQ(program.functions.size(), 1u);
    EXPECT_EQ(program.functions[0].name, "fir");
}

}  // namespace
}  // namespace kestrova::testing

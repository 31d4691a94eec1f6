#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cfront_test_support.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

const std::string kHeader = "#include \"kestrova.h\"\r\n\r\n";
// The generated main prints nothing of its own: the program's output is the user's.
const std::string kRootMain =
    "\r\nint main(void)\r\n{\r\n\thinit();\r\n\treturn prim_main();\r\n}\r\n";
const std::string kSlaveMain = "\r\nint main(void)\r\n{\r\n\thinit();\r\n\treturn prim_main();\r\n}\r\n";

class Rewrite : public KestrovaTest {
protected:
    // A function of the project, in hardware or software.
    void Place(const std::string& name, int hardware) {
        auto* function = new CFunction;
        function->fname = name;
        function->hardware = hardware;
        project_.AddFunction(function);
    }

    // The rewritten source, or "(failed)".
    std::string Rewritten(const std::string& source) {
        const std::string in = scratch_.Write("prog.c", source);
        const std::string out = scratch_.File("out.c");
        if (!RewriteSource(project_, out, in)) {
            return "(failed)";
        }
        return ReadFile(out);
    }

    // What the rewriter adds takes the line ends of the source: the expected text is written with
    // CR LF, which a source of LF lines (or of no line) gets as LF.
    static std::string InLineEndsOf(const std::string& source, std::string expected) {
        const size_t lineEnd = source.find('\n');
        if (lineEnd == std::string::npos || lineEnd == 0 || source[lineEnd - 1] != '\r') {
            for (size_t at; (at = expected.find("\r\n")) != std::string::npos;) {
                expected.replace(at, 2, "\n");
            }
        }
        return expected;
    }

    CProject project_;
    ScratchDirectory scratch_;
};

const std::string kSmall =
    "void f(int a)\r\n{\r\n}\r\nint main(void)\r\n{\r\n\tf(1);\r\n\treturn 0;\r\n}\r\n";

TEST_F(Rewrite, HardwareCallOfTheRoot) {
    project_.projname = "root";
    Place("f", 1);
    EXPECT_EQ(Rewritten(kSmall),
              kHeader + "void f(int a)\r\n{\r\n}\r\nint prim_main(void)\r\n{\r\n\thcall_f((1));\r\n"
                        "\treturn 0;\r\n}\r\n" + kRootMain);
}

TEST_F(Rewrite, SoftwareCallOnlyGetsTheFrame) {
    project_.projname = "root";
    Place("f", 0);
    EXPECT_EQ(Rewritten(kSmall), kHeader +
                                     "void f(int a)\r\n{\r\n}\r\nint prim_main(void)\r\n{\r\n\tf(1);\r\n"
                                     "\treturn 0;\r\n}\r\n" + kRootMain);
}

TEST_F(Rewrite, SlaveWithoutMain) {
    project_.projname = "f";
    Place("g", 1);
    EXPECT_EQ(Rewritten("void f(void) { g(); }\n"), InLineEndsOf("void f(void) { g(); }\n", kHeader + "void f(void) { hcall_g(); }\n" + kSlaveMain));
}

struct CallCase {
    const char* name;
    const char* body;       // the body of «void h(void)», where f and g are hardware and s software
    const char* rewritten;  // the same body afterwards
};

class RewriteCalls : public Rewrite, public ::testing::WithParamInterface<CallCase> {};

TEST_P(RewriteCalls, Body) {
    project_.projname = "root";
    Place("f", 1);
    Place("g", 1);
    Place("s", 0);
    const std::string prefix = "void h(void)\n{\n";
    EXPECT_EQ(Rewritten(prefix + GetParam().body + "}\n"), InLineEndsOf(prefix + GetParam().body + "}\n",
              kHeader + prefix + GetParam().rewritten + "}\n" + kRootMain));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteCalls,
    ::testing::Values(
        // The stub starts the call and waits for its end, so a call is rewritten where it stands.
        CallCase{"LastCallOfAComma", "x = 1, f(1);\n", "x = 1, hcall_f((1));\n"},
        CallCase{"FirstOperandOfAComma", "f(-1), g(18);\n", "hcall_f((-1)), hcall_g((18));\n"},
        CallCase{"CallInACallsArguments", "f(g(1));\n", "hcall_f((hcall_g((1))));\n"},
        CallCase{"CallInAForIncrement", "for (i = 0; i < 2; f(i++)) x++;\n",
                 "for (i = 0; i < 2; hcall_f((i++))) x++;\n"},
        CallCase{"SoftwareAndLibraryCallsStay", "s(1); printf(\"%d\", 2);\n", "s(1); printf(\"%d\", 2);\n"},
        CallCase{"AdjacentCalls", "f(1);g(2);\n", "hcall_f((1));hcall_g((2));\n"},
        CallCase{"ControlStatementBodies", "if (a)\n  f(1);\nelse while (b) g(2);\ndo f(3); while (a);\n",
                 "if (a)\n  hcall_f((1));\nelse while (b) hcall_g((2));\ndo hcall_f((3)); while (a);\n"},
        // Each argument in parentheses: the comma of a compound literal must not split the stub's
        // macro; commas in literals and comments are not the list's.
        CallCase{"CompoundLiteralArgument", "f((struct P){1, 2}, &r);\n",
                 "hcall_f(((struct P){1, 2}), (&r));\n"},
        CallCase{"CommasInLiteralsAndComments", "f(\"a,b)\", /* , */ 'x', ',');\n",
                 "hcall_f((\"a,b)\"), /* , */ ('x'), (','));\n"},
        CallCase{"NoArguments", "f ( );\n", "hcall_f ( );\n"},
        // A member that bears a function's name is not the function.
        CallCase{"MembersStay", "s.f(1); p->g(2);\n", "s.f(1); p->g(2);\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MainCase {
    const char* name;
    const char* source;     // f is hardware
    const char* rewritten;  // the source afterwards, before the generated main
    const char* generated;  // the generated main's first line and return statement
};

class RewriteMain : public Rewrite, public ::testing::WithParamInterface<MainCase> {};

TEST_P(RewriteMain, RenamedAndCalled) {
    project_.projname = "f";
    Place("f", 1);
    EXPECT_EQ(Rewritten(GetParam().source), InLineEndsOf(GetParam().source, kHeader + GetParam().rewritten + GetParam().generated));
}

const char* const kVoidMain = "\r\nint main(void)\r\n{\r\n\thinit();\r\n\treturn prim_main();\r\n}\r\n";
const char* const kArgvMain =
    "\r\nint main(int argc, char **argv)\r\n{\r\n\thinit();\r\n\treturn prim_main(argc, argv);\r\n}\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteMain,
    ::testing::Values(
        // Without a return type main used to lose its place, and every later call with it.
        MainCase{"WithoutReturnType", "main() { f(1); }\nvoid g(void) { f(2); }\n",
                 "prim_main() { hcall_f((1)); }\nvoid g(void) { hcall_f((2)); }\n",
                 kVoidMain},
        MainCase{"WithoutReturnTypeWithArguments", "main(int argc, char **argv) { f(argc); }\n",
                 "prim_main(int argc, char **argv) { hcall_f((argc)); }\n", kArgvMain},
        MainCase{"EmptyList", "int main() { return 0; }\n", "int prim_main() { return 0; }\n", kVoidMain},
        MainCase{"ArgcArgv", "int main(int argc, char **argv) { return argc; }\n",
                 "int prim_main(int argc, char **argv) { return argc; }\n", kArgvMain},
        MainCase{"OtherNames", "int main(int n, char *v[]) { return n; }\n",
                 "int prim_main(int n, char *v[]) { return n; }\n", kArgvMain}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rewrite, LfSourceKeepsItsLineEnds) {
    project_.projname = "root";
    Place("f", 1);
    // Stated outright, as the cases above state it through InLineEndsOf.
    EXPECT_EQ(Rewritten("int main(void)\n{\n\tf(1);\n\treturn 0;\n}\n"),
              "#include \"kestrova.h\"\n\nint prim_main(void)\n{\n\thcall_f((1));\n"
              "\treturn 0;\n}\n\nint main(void)\n{\n\thinit();\n"
              "\treturn prim_main();\n}\n");
    EXPECT_EQ(Rewritten("int main(void)\n{\n\tf(1);\n\treturn 0;\n}\n"), InLineEndsOf("int main(void)\n{\n\tf(1);\n\treturn 0;\n}\n",
              kHeader + "int prim_main(void)\n{\n\thcall_f((1));\n\treturn 0;\n}\n" + kRootMain));
}

// A file saved with a byte order mark opens without a message and keeps the mark first, where
// the compiler takes it; a function cut out of it for a slave leaves the mark behind.
TEST_F(Rewrite, ByteOrderMarkStaysFirst) {
    project_.projname = "root";
    Place("f", 1);
    const std::string mark = "\xEF\xBB\xBF";
    const std::string source = mark + "#include <stdio.h>\nvoid f(int a) { }\nint main(void) { f(1); return 0; }\n";
    EXPECT_EQ(Rewritten(source), InLineEndsOf(source, mark + kHeader + "#include <stdio.h>\nvoid f(int a) { }\n"
                                 "int prim_main(void) { hcall_f((1)); return 0; }\n" + kRootMain));
    EXPECT_TRUE(PromptTexts().empty());
    ExpectPositionsPointAtTheirBytes(scratch_.File("prog.c"));
    CProgram program;
    ASSERT_EQ(ParseFile(program, scratch_.File("prog.c")), 0);
    std::string script;
    ASSERT_TRUE(ExtractFunctionSource(program, script, "f", scratch_.File("prog.c")));
    EXPECT_EQ(script, "#include <stdio.h>\r\nvoid f(int a) { }\r\n");
}

// A call written in a macro's body is rewritten where the macro is defined, so that every use of
// the macro calls the stub; a call that cannot be rewritten is named, with its file and line.
TEST_F(Rewrite, CallsInMacrosAndIncludedFiles) {
    project_.projname = "root";
    Place("f", 1);
    scratch_.Write("lib.c", "void inner(void)\n{\n    f(2);\n}\n");
    const std::string source =
        "#define SHOW(x) f(x)\n"
        "#define TWICE(x) do { f(x); \\\n    f((x) + 1); } while (0)\n"
        "#define OPEN f(\n"
        "#define NAME(x) #x f\n"
        "#include \"lib.c\"\n"
        "void h(void) { SHOW(1); TWICE(2); }\n"
        "#define APPLY(f, x) f(x)\n"
        "void (*pointer)(int) = f;\n";
    const std::string in = scratch_.Write("prog.c", source);
    std::string rewritten;
    std::vector<std::string> leftAlone;
    ASSERT_EQ(RewriteSourceText(project_, in, rewritten, &leftAlone), 1);
    EXPECT_NE(rewritten.find("#define SHOW(x) hcall_f((x))\n"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("#define TWICE(x) do { hcall_f((x)); \\\n    hcall_f(((x) + 1)); } while (0)\n"),
              std::string::npos)
        << rewritten;
    EXPECT_NE(rewritten.find("#define OPEN f(\n"), std::string::npos);
    EXPECT_NE(rewritten.find("void h(void) { SHOW(1); TWICE(2); }"), std::string::npos);
    // A macro's parameter of the function's name stands for what the macro's use passes.
    EXPECT_NE(rewritten.find("#define APPLY(f, x) f(x)\n"), std::string::npos) << rewritten;
    const std::string named = ": f is named here other than in a call: a call through this name "
                              "stays in software";
    EXPECT_EQ(leftAlone,
              (std::vector<std::string>{
                  scratch_.File("lib.c") + ":3: the call of f in inner stays in software: it is in "
                                           "an included file, which Kestrova does not rewrite",
                  in + ":4: the call of f in the macro OPEN stays in software: its argument list "
                       "does not end in the macro",
                  in + ":5" + named, in + ":9" + named}));
}

// Macros are expanded: a call in an argument is the user's bytes and is rewritten there; a call
// whose name a macro makes is rewritten in the body that spells it, or named when none does (a
// pasted name, a header's macro). Functions that one invocation defines share its position, and
// the main after them is still renamed.
TEST_F(Rewrite, CallsThatMacroExpansionsMake) {
    project_.projname = "root";
    Place("f", 1);
    scratch_.Write("show.h", "#define SHOW_ALL(x) f(x)\n");
    const std::string source =
        "#include \"show.h\"\n"
        "#define TWICE(s) s; s\n"
        "#define CAT(a, b) a##b\n"
        "#define DEFINE(n) void n##_a(void) { } void n##_b(void) { }\n"
        "void f(int v) { (void) v; }\n"
        "DEFINE(g)\n"
        "int main(void)\n{\n"
        "    TWICE(f(1));\n"
        "    CAT(, f)(2);\n"
        "    SHOW_ALL(3);\n"
        "    return 0;\n}\n";
    const std::string in = scratch_.Write("prog.c", source);
    std::string rewritten;
    std::vector<std::string> leftAlone;
    ASSERT_EQ(RewriteSourceText(project_, in, rewritten, &leftAlone), 1);
    EXPECT_NE(rewritten.find("int prim_main(void)\n{\n    TWICE(hcall_f((1)));\n    CAT(, f)(2);\n"
                             "    SHOW_ALL(3);\n"),
              std::string::npos)
        << rewritten;
    EXPECT_EQ(leftAlone,
              (std::vector<std::string>{
                  in + ":10: the call of f in main stays in software: the macro CAT makes it, "
                       "and its body does not spell the call",
                  in + ":11: the call of f in main stays in software: the macro SHOW_ALL makes "
                       "it, and it is a header's, which Kestrova does not rewrite",
                  in + ":10: f is named here other than in a call: a call through this name "
                       "stays in software"}));
}

// What «#» or «##» spells stays as written, also through a macro that hands its argument on;
// the arguments of «, ##__VA_ARGS__» are only substituted. Functions that a macro's arguments
// name out of order do not hide the main after them.
TEST_F(Rewrite, CallsThatAMacrosOperatorSpells) {
    project_.projname = "root";
    Place("f", 1);
    const std::string source =
        "#include <stdio.h>\n"
        "#define STR(s) #s\n"
        "#define CHECK(e) ((e) ? (void)0 : (void)puts(STR(e)))\n"
        "#define LOG(fmt, ...) printf(fmt, ##__VA_ARGS__)\n"
        "#define DEF2(a, b) void b(void) { } void a(void) { }\n"
        "int f(int v) { return v; }\n"
        "DEF2(x, y)\n"
        "int main(void)\n{\n"
        "    CHECK(f(1) == 1);\n"
        "    LOG(\"%d\\n\", f(2));\n"
        "    return 0;\n}\n";
    const std::string in = scratch_.Write("prog.c", source);
    std::string rewritten;
    std::vector<std::string> leftAlone;
    ASSERT_EQ(RewriteSourceText(project_, in, rewritten, &leftAlone), 1);
    EXPECT_NE(rewritten.find("int prim_main(void)\n{\n    CHECK(f(1) == 1);\n"
                             "    LOG(\"%d\\n\", hcall_f((2)));\n"),
              std::string::npos)
        << rewritten;
    EXPECT_EQ(leftAlone, std::vector<std::string>{
                             in + ":10: the call of f in main stays in software: a macro's # or ## "
                                  "spells it, which a rewrite would change"});
}

// A header's macro that names a type of a system header, which is not read, only parses as a
// call: the file opens as it did before macros were expanded, with a note.
TEST_F(Rewrite, AFileWhoseMacrosOnlyParseUnexpandedOpens) {
    scratch_.Write("regs.h", "#define REG(a) (*(volatile u32 *)(a))\n");
    const std::string path = scratch_.Write(
        "prog.c", "#include \"regs.h\"\nvoid poke(int v) { REG(0x4000) = v; }\n");
    CProgram program;
    ASSERT_EQ(ParseFile(program, path), 0);
    ASSERT_EQ(program.functions.size(), 1u);
    EXPECT_NE(LogText().find("NOTE:  " + path + " parses only with its macros unexpanded"),
              std::string::npos)
        << LogText();
}

TEST_F(Rewrite, UnparsableSourceCreatesNoOutput) {
    EXPECT_EQ(Rewritten("void f( {\n"), InLineEndsOf("void f( {\n", "(failed)"));
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("out.c")));
    EXPECT_EQ(Rewritten(""), InLineEndsOf("", kHeader + kSlaveMain));
}

TEST_F(Rewrite, OutputOverTheSourceKeepsItWhole) {
    project_.projname = "root";
    Place("f", 1);
    const std::string path = scratch_.Write("prog.c", kSmall);
    ASSERT_EQ(RewriteSource(project_, path, path), 1);
    EXPECT_NE(ReadFile(path).find("\thcall_f((1));\r\n\treturn 0;"), std::string::npos);
}

}  // namespace
}  // namespace kestrova::testing

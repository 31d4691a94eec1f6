/*
 * Tests what is done with a program once it is parsed: printing it, dropping repeated calls,
 * looking for recursion, marking what a function reaches and cutting a function's source out of
 * its file. Most tests parse a string and look at the resulting CProgram. The extraction tests
 * write a scratch file first, because ExtractFunctionSource takes both the parsed program and the
 * path of its text. The last tests cover a path that does not exist and a parse under a tight
 * memory limit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cfront_test_support.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

class ProgramModel : public ParsingTest {
protected:
    // Keeps the order of the calls and any repeats, so a comparison shows exactly which calls are
    // left.
    std::vector<std::string> Callees(const CFuncDef& function) {
        std::vector<std::string> names;
        for (const CCallSite& call : function.calls) {
            names.push_back(call.CalleeName());
        }
        return names;
    }
};

TEST_F(ProgramModel, DumpFormat) {
    const CProgram program = Parsed("volatile const unsigned **f(int a, char) {\n  g(a);\n}\n");
    std::ostringstream dump;
    program.Print(dump);
    // Positions count characters from 1: f is the 27th, g the 46th, and the 50th is the semicolon
    // right after the call. The printed type leaves out unsigned, and the unnamed parameter prints
    // as its type followed by a space.
    EXPECT_EQ(dump.str(),
              "beginning\n\n"
              "volatile const ** f(int a, char ): 27\n{\n\tg(); char number: 46; end: 50\n"
              "\n\n\tstart_line: 1;\n\tend_line: 3\n}\n\n"
              "end\n\n");
}

TEST_F(ProgramModel, RemoveDuplicateCallsKeepsFirstOccurrences) {
    CProgram program = Parsed("void f(void) { g(); g(); h(); g(); }");
    // Of the three calls of g the last stands after h, so comparing neighbours would not be enough
    // to find it.
    RemoveDuplicateCalls(program);
    EXPECT_EQ(Callees(program.functions[0]), (std::vector<std::string>{"g", "h"}));
}

struct RecursionCase {
    const char* name;
    const char* source;
    // True is the good outcome, matching CheckRecursion, which returns false when it finds a
    // cycle.
    bool noRecursion;
};

class Recursion : public ProgramModel, public ::testing::WithParamInterface<RecursionCase> {};

TEST_P(Recursion, CheckRecursion) {
    CProgram program = Parsed(GetParam().source);
    EXPECT_EQ(CheckRecursion(program), GetParam().noRecursion);
}

// Diamond reaches k by two paths without a cycle, so meeting a function twice is not yet
// recursion. In the last case a and b call each other but f reaches neither, so a search from the
// first function alone would miss them. In Chain, printf has no definition and simply ends the
// path.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recursion,
    ::testing::Values(
        RecursionCase{"Chain", "void f(void) { g(); } void g(void) { h(); } void h(void) { printf(); }", true},
        RecursionCase{"Indirect", "void f(void) { g(); } void g(void) { h(); } void h(void) { f(); }", false},
        RecursionCase{"Direct", "void f(void) { f(); }", false},
        RecursionCase{"Diamond", "void f(void) { g(); h(); } void g(void) { k(); } void h(void) { k(); } void k(void) {}",
                      true},
        RecursionCase{"CycleAwayFromTheFirst", "void f(void) { g(); } void g(void) {} void a(void) { b(); } void b(void) { a(); }",
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramModel, MarkReachableFollowsDefinedCalleesOnly) {
    CProgram program = Parsed("void a(void) { b(); puts(); } void b(void) { c(); } void c(void) {} void d(void) { a(); }");
    // The start is marked too, then b and c. puts has no definition to mark, and d stays unmarked
    // because it calls a but is not called from there, which gives 1110.
    MarkReachable(program, program.functions[0]);
    std::string marks;
    for (const CFuncDef& function : program.functions) {
        marks += function.marked ? '1' : '0';
    }
    EXPECT_EQ(marks, "1110");
}

// idle lies between add and top without being called by either, and after is a caller of top, not
// something top needs.
const char* const kExtractSource =
    "#include <stdio.h>\n"          // 1
    "int total;\n"                  // 2
    "int add(int a, int b)\n"       // 3
    "{\n"                           // 4
    "  return a + b;\n"             // 5
    "}\n"                           // 6
    "\n"                            // 7
    "void idle(void)\n"             // 8
    "{\n"                           // 9
    "}\n"                           // 10
    "\n"                            // 11
    "void top(int *r)\n"            // 12
    "{\n"                           // 13
    "  *r = add(1, 2);\n"           // 14
    "}\n"                           // 15
    "void after(void) { top(0); }\n";

class Extraction : public ProgramModel, public ::testing::WithParamInterface<LineEnd> {
protected:
    // Parses and extracts from the same path. The buffer starts with a known text, so a failed
    // extraction can be seen to leave it alone.
    std::string Extract(const std::string& name, bool expectFound = true) {
        const std::string path = scratch_.Write("prog.c", WithLineEnd(kExtractSource, GetParam()));
        CProgram program;
        EXPECT_EQ(ParseFile(program, path), 0);
        std::string buffer = "untouched";
        EXPECT_EQ(ExtractFunctionSource(program, buffer, name, path), expectFound);
        return buffer;
    }

    ScratchDirectory scratch_;
};

// Unmarked functions go with the text between them and the definition before; lines end in CR LF.
TEST_P(Extraction, KeepsWhatTheFunctionReaches) {
    // The blank line that stays is the one after idle; the one before it goes with idle.
    EXPECT_EQ(Extract("top"),
              "#include <stdio.h>\r\nint total;\r\nint add(int a, int b)\r\n{\r\n  return a + b;\r\n}\r\n"
              "\r\nvoid top(int *r)\r\n{\r\n  *r = add(1, 2);\r\n}\r\n");
}

TEST_P(Extraction, FirstFunction) {
    // The text ahead of the first function is kept whole, even though add uses neither the header
    // nor total.
    EXPECT_EQ(Extract("add"), "#include <stdio.h>\r\nint total;\r\nint add(int a, int b)\r\n{\r\n  return a + b;\r\n}\r\n");
}

TEST_P(Extraction, UnknownFunctionLeavesTheBuffer) { EXPECT_EQ(Extract("printf", false), "untouched"); }

INSTANTIATE_TEST_SUITE_P(Both, Extraction, ::testing::Values(LineEnd::kLf, LineEnd::kCrLf),
                         [](const auto& info) { return LineEndName(info.param); });

TEST_F(ProgramModel, ExtractionIsNotCutShort) {
    ScratchDirectory scratch;
    const std::string comment = "/*" + std::string(1200000, 'x') + "*/\n";
    const std::string path = scratch.Write("big.c", comment + "void f(void)\n{\n}\n");
    CProgram program;
    ASSERT_EQ(ParseFile(program, path), 0);
    std::string buffer;
    ASSERT_TRUE(ExtractFunctionSource(program, buffer, "f", path));
    // The comment has 1200005 bytes, one more for the CR added at its line end, and the function
    // takes 20: 1200026 in all.
    EXPECT_EQ(buffer.size(), comment.size() + 1 + std::string("void f(void)\r\n{\r\n}\r\n").size());
}

TEST_F(ProgramModel, MissingFile) {
    CProgram program;
    EXPECT_EQ(ParseFile(program, "/nonexistent/prog.c"), 1);
    std::string buffer = "untouched";
    // This program does define f, so the failure can come only from the path.
    CProgram parsed = Parsed("void f(void) {}");
    EXPECT_FALSE(ExtractFunctionSource(parsed, buffer, "f", "/nonexistent/prog.c"));
    EXPECT_EQ(buffer, "untouched");
}

// The room a parse takes for the records of its functions is only a head start: where a limit on
// the process's memory leaves none for the records a source of that size could hold, the source
// is parsed all the same. Its memory is the source's, then, which the limit leaves room for.
TEST_F(ProgramModel, ParsesWhereNoRoomForItsRecordsCanBeHad) {
    constexpr size_t kBytes = size_t{16} << 20;  // room for its records: twice as much
    std::string source = "char data[] = \"";
    // The text around the filler takes 34 bytes, so the 64 extra ones spare the string a
    // reallocation and leave 30 free.
    source.reserve(kBytes + 64);  // read as a file is, with room for the scanner's end marks
    source.append(kBytes, 'x');
    source += "\";\nvoid f(void) {}\n";
    // 24 MiB lies between the 16 MiB of the source and the 32 MiB its records would ask for. The
    // string is moved in, so that no second copy of it is made here.
    const std::optional<int> exit =
        ParseUnderMemoryLimit(std::move(source), size_t{24} << 20, [](const CProgram& program) {
            return program.functions.size() == 1 && program.functions[0].name == "f";
        });
    if (!exit) {
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
    }
    EXPECT_EQ(*exit, 0);
}

}  // namespace
}  // namespace kestrova::testing

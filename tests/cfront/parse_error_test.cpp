// Where a parse stopped, shown as compilers show it.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "cfront/parse_error.h"
#include "cfront_test_support.h"

namespace kestrova::testing {
namespace {

// In CrLfAndTab the second line starts at byte 9, so position 16 is column 16 - 9 + 1 = 8. The CR
// is left out of the shown line, and the tab is repeated before the caret so that both lines
// align. A position past the end leaves only the file name. The quoted token is the argument as
// passed, not text read from the source.
TEST(ParseErrorDetail, NamesFileLineColumnAndPutsACaretUnderTheToken) {
    const struct {
        const char* name;
        std::string source;
        int position;
        std::string expected;
    } rows[] = {
        {"FirstByte", "@x\n", 1, "Error: f.c:1:1: the C parser stops at \"t\"\n@x\n^\n"},
        {"CrLfAndTab", "int a;\r\n\tint b( {\r\n", 16,
         "Error: f.c:2:8: the C parser stops at \"t\"\n\tint b( {\n\t      ^\n"},
        {"LastLineWithoutEnd", "a\nbc", 4, "Error: f.c:2:2: the C parser stops at \"t\"\nbc\n ^\n"},
        {"PositionOutside", "a", 9, "Error: f.c: the C parser stops at \"t\"\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseErrorDetail(row.source, "f.c", row.position, "t"), row.expected) << row.name;
    }
    // The error is deep in the line, at byte 900 of 1000, and the whole message must still stay
    // below 400 characters.
    const std::string longLine(1000, 'x');
    const std::string shown = ParseErrorDetail(longLine, "f.c", 900, "x");
    EXPECT_LT(shown.size(), 400u) << "a long line is cut";
}

class ParseErrors : public KestrovaTest {};

// A header that breaks is named where it broke, and the source's own error says the header did
// not parse.
TEST_F(ParseErrors, ABrokenHeaderIsNamedAtTheSourcesError) {
    ScratchDirectory folder;
    // The missing ';' after x stops the parser at the '}' in column 16. The typedef of gain comes
    // after that point, so main.c doesn't get it as a type name, and its own parse stops at the
    // '*' in column 13.
    folder.Write("types.h", "typedef int sample;\nstruct { int x } broken;\ntypedef int gain;\n");
    const std::string path =
        folder.Write("main.c", "#include \"types.h\"\nvoid f(gain *g) { }\n");
    CProgram program;
    EXPECT_NE(ParseFile(program, path), 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("Error: " + folder.File("types.h") + ":2:16: the C parser stops at \"}\""),
              std::string::npos)
        << log;
    // The source's error carries the header's path in parentheses after the caret line, tying the
    // second failure to the first.
    EXPECT_NE(log.find("Error: " + path + ":2:13: the C parser stops at \"*\"\n"
                       "void f(gain *g) { }\n            ^\n  (" +
                       folder.File("types.h") + " did not parse before it"),
              std::string::npos)
        << log;
}

// A token that a macro's expansion made stands at the invocation, and the message names the
// macro.
TEST_F(ParseErrors, AnErrorInAnExpansionNamesTheMacro) {
    ScratchDirectory folder;
    // The first CLOSE ends the parenthesis opened before a; the second is one too many. It starts
    // at column 18, where the caret goes, though the token reported is the ")" it expands to.
    const std::string path = folder.Write(
        "main.c", "#define CLOSE )\nvoid f(int a)\n{\n    a = (a CLOSE CLOSE;\n}\n");
    CProgram program;
    EXPECT_NE(ParseFile(program, path), 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("Error: " + path + ":4:18: the C parser stops at \")\" in the expansion "
                       "of the macro CLOSE\n    a = (a CLOSE CLOSE;\n                 ^\n"),
              std::string::npos)
        << log;
}

// Bytes handed over are scanned where they stand: the parse, its messages, its captured text and
// the retries of a source that fails are those of the same bytes copied, with room after them or
// without, and the bytes are whole again for a retry and for the report of an error.
TEST_F(ParseErrors, HandedOverBytesParseAsCopiedOnes) {
    const struct {
        const char* name;
        std::string source;
    } rows[] = {
        {"Parses", "int g;\nvoid f(int a) { g = a; }\n"},
        {"CrLf", "int g;\r\nvoid f(int a)\r\n{ g = a; }\r\n"},
        {"CrLfStops", "void f(int a)\r\n{ a = 1 +* ; }\r\n"},
        {"ByteOrderMark", "\xEF\xBB\xBFvoid f(void) { }\n"},
        {"StopsInAToken", "void f(int a) { a = 1 +* ; }\nvoid g(void) { }\n"},
        {"StopsAtTheEnd", "void f(int a) { a = 1;\n"},
        {"StopsWithoutALineBreak", "void f(int a) { a = 1 +"},
        {"OnlyTheOriginalDialect", "int inline = 2;\nvoid f(void) { inline = 3; }\n"},
        {"OnlyUnexpanded",
         "#define REG(a) (*(volatile u32 *)(a))\nvoid f(int v) { REG(4) = v; }\n"},
    };
    enum class Given { kCopied, kHandedOver, kHandedOverWithoutRoom };
    ScratchDirectory folder;
    for (const auto& row : rows) {
        const std::string path = folder.Write(std::string(row.name) + ".c", row.source);
        const auto parse = [&](Given given) {
            log_.Clear();
            prompts_.Clear();
            CProgram program;
            std::string bytes;
            EXPECT_TRUE(ReadSourceFile(path, bytes));
            if (given == Given::kHandedOverWithoutRoom) {
                bytes.shrink_to_fit();
            }
            const int result = given == Given::kCopied
                                   ? ParseSourceOf(program, bytes, path)
                                   : ParseSourceOf(program, std::move(bytes), path);
            std::ostringstream dump;
            program.Print(dump);
            return std::make_tuple(result, dump.str(), std::string(CapturedText()), LogText(),
                                   PromptTexts());
        };
        const auto copied = parse(Given::kCopied);
        EXPECT_EQ(parse(Given::kHandedOver), copied) << row.name;
        EXPECT_EQ(parse(Given::kHandedOverWithoutRoom), copied) << row.name;
    }
}

}  // namespace
}  // namespace kestrova::testing

// The console's reading of tool output, on lines the real tools write.
#include <gtest/gtest.h>

#include "flow/tool_output.h"
#include "support/test_support.h"

namespace kestrova {
namespace {

struct LineCase {
    const char* line;
    ToolLineKind kind;
    const char* path;  // "" when the line names no file
    int lineNumber;
    int column;
};

const LineCase kLines[] = {
    {"prog.c:12:5: error: 'x' undeclared (first use in this function)", ToolLineKind::kError,
     "prog.c", 12, 5},
    {"prog.c:3: warning: implicit declaration of function 'f'", ToolLineKind::kWarning, "prog.c", 3,
     0},
    {"prog.c:7:10: fatal error: missing.h: No such file or directory", ToolLineKind::kError,
     "prog.c", 7, 10},
    {"c_dir/src/kestrova.h:40:3: note: declared here", ToolLineKind::kNote, "c_dir/src/kestrova.h",
     40, 3},
    {"In file included from main.c:2:", ToolLineKind::kPlain, "main.c", 2, 0},
    {"                 from dsp.h:9,", ToolLineKind::kPlain, "dsp.h", 9, 0},
    {"gcc: error: nothere.c: No such file or directory", ToolLineKind::kError, "", 0, 0},
    {"/usr/bin/ld: prog.o: in function `main': undefined reference to `f'", ToolLineKind::kError,
     "", 0, 0},
    {"system.vhd:12:5:error: no declaration for \"s\"", ToolLineKind::kError, "system.vhd", 12, 5},
    {"filter.vhd:30:14:warning: signal \"t\" is never read", ToolLineKind::kWarning, "filter.vhd",
     30, 14},
    {"ghdl:error: compilation error", ToolLineKind::kError, "", 0, 0},
    {"ERROR: Module `foo' referenced in module `top' is not part of the design.",
     ToolLineKind::kError, "", 0, 0},
    {"Warning: Replacing memory \\ram with list of registers.", ToolLineKind::kWarning, "", 0, 0},
    {"top.v:7: ERROR: syntax error, unexpected TOK_ID", ToolLineKind::kError, "top.v", 7, 0},
    {"Found and reported 0 problems.", ToolLineKind::kPlain, "", 0, 0},
    {"0 errors, 0 warnings", ToolLineKind::kPlain, "", 0, 0},
    {"terror: not a tag", ToolLineKind::kPlain, "terror", 0, 0},
    {"see http://example.org/x", ToolLineKind::kPlain, "", 0, 0},
    {"my file.c:3: error: blank in the path", ToolLineKind::kError, "", 0, 0},
    {"sh: 1: iverilog: command not found", ToolLineKind::kError, "", 0, 0},
    {"cp: cannot stat 'a.vhd': No such file or directory", ToolLineKind::kError, "", 0, 0},
    {"", ToolLineKind::kPlain, "", 0, 0},
};

class ToolOutputTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ToolOutputTest, KindAndFile) {
    const LineCase& row = GetParam();
    EXPECT_EQ(ClassifyToolLine(row.line), row.kind);
    const std::optional<FileReference> reference = FindFileReference(row.line);
    if (row.lineNumber == 0) {
        EXPECT_FALSE(reference.has_value()) << reference->path;
        return;
    }
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(reference->path, row.path);
    EXPECT_EQ(reference->line, row.lineNumber);
    EXPECT_EQ(reference->column, row.column);
}

INSTANTIATE_TEST_SUITE_P(Lines, ToolOutputTest, ::testing::ValuesIn(kLines));

// The compile script runs gcc in c_dir/src and the synthesis stand-in reads copies in sources/.
TEST(LocateNamedFileTest, FromTheWorkingFolderOrTheOneFileBelowItThatEndsSo) {
    testing::ScratchDirectory run;
    const std::string prog = run.Write("c_dir/src/prog.c", "");
    const std::string copy = run.Write("vhdl/sources/filter.vhd", "");
    run.Write("vhdl/filter.vhd", "");
    run.Write("a/x/dup.h", "");
    run.Write("b/x/dup.h", "");
    run.Write("deep/1/2/3/4/far.c", "");
    const std::filesystem::path wd = run.Path();
    struct Case {
        const char* named;
        std::string found;  // "" for none
        bool ambiguous = false;
    } const cases[] = {
        {"prog.c", prog},
        {"src/prog.c", prog},
        {"../src/prog.c", prog},
        {"vhdl/sources/filter.vhd", copy},
        {"sources/filter.vhd", copy},
        {"filter.vhd", "", true},  // two of that name
        {"dup.h", "", true},
        {"x/dup.h", "", true},
        {"a/x/dup.h", run.File("a/x/dup.h")},
        {"far.c", ""},  // too deep to be looked for
        {"missing.c", ""},
        {"..", ""},
        {"", ""},
    };
    for (const Case& row : cases) {
        const LocatedFile located = LocateNamedFile(wd, row.named);
        EXPECT_EQ(located.path.value_or("").string(), row.found) << row.named;
        EXPECT_EQ(located.ambiguous, row.ambiguous) << row.named;
    }
    EXPECT_FALSE(LocateNamedFile(run.File("not-there"), "prog.c").path.has_value());
}

}  // namespace
}  // namespace kestrova

// Programs in the styles users bring (filters, ciphers, image kernels, floating-point emulation),
// each with headers of its own beside it: each opens with exactly its void functions, and every
// position the parse records points at its bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront_test_support.h"
#include "document/document.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

using Strings = std::vector<std::string>;

struct FixtureCase {
    const char* name;  // the folder under fixtures and the name of its C file
    Strings voidFunctions;
    size_t functions;  // all definitions of the C file
};

void PrintTo(const FixtureCase& fixture, std::ostream* out) { *out << fixture.name; }

class Fixtures : public KestrovaTest, public ::testing::WithParamInterface<FixtureCase> {
protected:
    // The fixture's folder copied to the scratch directory; the path of its C file there.
    std::string Copy() {
        const std::string from = SourceDir() + "/tests/cfront/fixtures/" + GetParam().name;
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            scratch_.Write(entry.path().filename().string(), ReadFile(entry.path().string()));
        }
        return scratch_.File(std::string(GetParam().name) + ".c");
    }

    ScratchDirectory scratch_;
};

TEST_P(Fixtures, OpensWithItsVoidFunctions) {
    CKestrova2Doc document;
    ASSERT_EQ(document.OpenFile(Copy()), 1);
    Strings names;
    for (const CFunction* f = document.project->functions; f != nullptr; f = f->next) {
        names.push_back(f->fname);
    }
    EXPECT_EQ(names, GetParam().voidFunctions);
    EXPECT_EQ(document.program->functions.size(), GetParam().functions);
    EXPECT_EQ(LogText(), "");
}

TEST_P(Fixtures, PositionsPointAtTheirBytes) {
    const std::string path = Copy();
    ExpectPositionsPointAtTheirBytes(path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fixtures,
    ::testing::Values(
        FixtureCase{"dsp", {"fir_init", "fir_block", "decimate"}, 5},
        // CR LF line ends, an old-style definition and a main without a return type.
        FixtureCase{"crypto", {"quarter_rounds", "core", "checksum"}, 4},
        FixtureCase{"image", {"convolve", "threshold"}, 4},
        FixtureCase{"softfloat", {"float_raise", "shift32RightJamming"}, 8},
        // Prototypes behind a macro, dimensions that name constants, inttypes.h formats.
        FixtureCase{"codec", {"autocorrelation", "reflection", "analyse"}, 5},
        // The kernels come from a source file that the main file includes.
        FixtureCase{"suite", {"smooth", "accumulate", "run"}, 5},
        // Conditionals evaluated: a C++ guard, configurations, a signature split in branches.
        FixtureCase{"conditionals", {"fir", "mix", "scale", "clip"}, 5},
        // Tables that initializers include in place.
        FixtureCase{"tables", {"fir", "weigh"}, 3},
        // Loop, statement and operator macros, braces from macros, functions a macro defines.
        FixtureCase{"macros", {"gain_frame", "offset_frame", "fir", "reverse", "step"}, 6},
        FixtureCase{"cipher", {"mask_in", "mask_out", "expand", "encrypt"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter's main takes its command line, and the rewritten program hands it on.
TEST(FixtureRewrite, MainWithArgumentsCompiles) {
    if (std::system("command -v gcc >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "gcc is not installed";
    }
    ScratchDirectory scratch;
    const std::string from = SourceDir() + "/tests/cfront/fixtures/dsp/";
    scratch.Write("dsp_types.h", ReadFile(from + "dsp_types.h"));
    const std::string source = scratch.Write("dsp.c", ReadFile(from + "dsp.c"));
    scratch.Write("kestrova.h", "#include <stdio.h>\nvoid hcall_fir_block();\nvoid hinit(void);\nvoid hwait(void);\n");
    CProject project;
    project.projname = "root";
    auto* function = new CFunction;
    function->fname = "fir_block";
    function->hardware = 1;
    project.AddFunction(function);
    const std::string output = scratch.File("main.c");
    ASSERT_EQ(RewriteSource(project, output, source), 1);
    const std::string rewritten = ReadFile(output);
    EXPECT_NE(rewritten.find("    hcall_fir_block((&st), (in), (out), (16));\n"), std::string::npos);
    const std::string command = "gcc -std=gnu11 -fsyntax-only -Wall -Werror -I '" + scratch.Path() + "' '" +
                                output + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << rewritten;
}

}  // namespace
}  // namespace kestrova::testing

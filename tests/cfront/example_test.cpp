// The example program of examples/filters: it opens with exactly its void functions, every
// position the parse records points at its bytes, and its main program rewritten for two
// hardware functions still compiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cfront_test_support.h"
#include "document/document.h"
#include "model/model.h"
#include "support/test_support.h"

namespace kestrova::testing {
namespace {

using Strings = std::vector<std::string>;

const Strings kVoidFunctions = {
    "generate_input", "fir_filter",      "scale_block",  "collect_statistics", "invert_block",
    "smooth_block",   "compute_checksum", "apply_stage", "halve_sample",       "for_each_sample",
    "run_pipeline",   "report",           "count_ticks", "print_banner"};

// The stubs and support functions the generated C files would define.
const char* const kSupportHeader =
    "#include <stdio.h>\n"
    "void hcall_fir_filter();\n"
    "void hcall_scale_block();\n"
    "void hinit(void);\n"
    "void hwait(void);\n";

class Example : public KestrovaTest, public ::testing::WithParamInterface<LineEnd> {
protected:
    // The example with the line ends of the parameter, in the scratch directory.
    std::string Source() {
        const std::string text = ReadFile(SourceDir() + "/examples/filters/filters.c");
        return scratch_.Write("filters.c", WithLineEnd(text, GetParam()));
    }

    ScratchDirectory scratch_;
};

TEST_P(Example, OpensWithItsVoidFunctions) {
    CKestrova2Doc document;
    ASSERT_EQ(document.OpenFile(Source()), 1);
    EXPECT_TRUE(PromptTexts().empty());
    Strings names;
    for (const CFunction* f = document.project->functions; f != nullptr; f = f->next) {
        names.push_back(f->fname);
    }
    EXPECT_EQ(names, kVoidFunctions);
    EXPECT_EQ(document.program->functions.size(), kVoidFunctions.size() + 5);
}

TEST_P(Example, PositionsPointAtTheirBytes) {
    const std::string path = Source();
    ExpectPositionsPointAtTheirBytes(path);
}

TEST_P(Example, RewrittenMainCompiles) {
    if (std::system("command -v gcc >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "gcc is not installed";
    }
    CProject project;
    project.projname = "root";
    for (const char* name : {"fir_filter", "scale_block"}) {
        auto* function = new CFunction;
        function->fname = name;
        function->hardware = 1;
        project.AddFunction(function);
    }
    scratch_.Write("kestrova.h", kSupportHeader);
    const std::string output = scratch_.File("main.c");
    ASSERT_EQ(RewriteSource(project, output, Source()), 1);
    const std::string rewritten = ReadFile(output);
    EXPECT_EQ(rewritten.find("\tfir_filter("), std::string::npos);
    EXPECT_NE(rewritten.find("hcall_scale_block((output_block), (BLOCK_SIZE), (16));"),
              std::string::npos);
    const std::string command = "gcc -fsyntax-only -Wall -Werror -I '" + scratch_.Path() + "' '" +
                                output + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << rewritten;
}

INSTANTIATE_TEST_SUITE_P(Both, Example, ::testing::Values(LineEnd::kLf, LineEnd::kCrLf),
                         [](const auto& info) { return LineEndName(info.param); });

}  // namespace
}  // namespace kestrova::testing

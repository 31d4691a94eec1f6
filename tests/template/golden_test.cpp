// Golden folders: tests/template/golden/CASE/ holds a template (template.*), the tree it is given
// (tree.txt, in the form of DescribeTree; none for an empty tree), the expected output
// (expected.*) or the expected error text (error.txt), and optionally a file "percent" that
// selects the "%{" "%}" delimiters. One loop runs them all; a changed output shows as a diff.
#include <gtest/gtest.h>

#include <filesystem>

#include "template_test_support.h"

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;

std::string FileStartingWith(const fs::path& directory, const std::string& stem) {
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().rfind(stem, 0) == 0) {
            return entry.path().string();
        }
    }
    return {};
}

std::vector<std::string> GoldenCases() {
    std::vector<std::string> cases;
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/tests/template/golden")) {
        if (entry.is_directory()) {
            cases.push_back(entry.path().filename().string());
        }
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExpected) {
    const fs::path directory = fs::path(SourceDir()) / "tests/template/golden" / GetParam();
    const std::string templatePath = FileStartingWith(directory, "template.");
    ASSERT_FALSE(templatePath.empty()) << "no template in " << directory;
    std::unique_ptr<ParamNode> tree;
    if (fs::exists(directory / "tree.txt")) {
        tree = TreeFromText(ReadFile((directory / "tree.txt").string()));
    }
    TemplateProcessor processor;
    if (fs::exists(directory / "percent")) {
        processor.SetOpenDelimiter("%{");
        processor.SetCloseDelimiter("%}");
    }
    ScratchDirectory scratch;
    const int status = processor.Run(scratch.File("output"), templatePath, tree.get());
    if (fs::exists(directory / "error.txt")) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(processor.ErrorText(), ReadFile((directory / "error.txt").string()));
        return;
    }
    EXPECT_EQ(processor.ErrorText(), "");
    EXPECT_EQ(status, 1);
    const std::string expectedPath = FileStartingWith(directory, "expected.");
    ASSERT_FALSE(expectedPath.empty()) << "no expected output in " << directory;
    EXPECT_EQ(ReadFile(scratch.File("output")), ReadFile(expectedPath));
}

INSTANTIATE_TEST_SUITE_P(Template, Golden, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kestrova::testing

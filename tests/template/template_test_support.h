// Helpers of the template tests: trees written as text, and one call that runs a template held in
// a string through a processor and gives the output.
#pragma once

#include <memory>
#include <string>

#include "support/test_support.h"
#include "template/template.h"

namespace kestrova::testing {

// The inverse of DescribeTree: "name = value" lines are named values, other lines nodes whose
// children follow indented by two more blanks. Escapes \r \n \t \\ are undone in values.
std::unique_ptr<ParamNode> TreeFromText(const std::string& text);

struct RunResult {
    int status = 0;
    std::string output;
    std::string error;
};

// Writes the template into the scratch directory, runs it into "out.txt" there and reads it back.
RunResult RunTemplate(TemplateProcessor& processor, const ScratchDirectory& scratch,
                      const std::string& templateText, ParamNode* tree);

// The same with a fresh processor, with the "{" "}" delimiters or "%{" "%}".
RunResult Expand(const std::string& templateText, ParamNode* tree = nullptr, bool percent = false);

}  // namespace kestrova::testing

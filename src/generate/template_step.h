// The step both generators take for every file: log it, run the template from the installation,
// and on failure log the template engine's error and note the failure. Generation goes on.
#pragma once

#include <string>

namespace kestrova {

class ParamNode;
class TemplateProcessor;

// Returns true when the file was written; on failure *failed is set.
bool GenerateFile(TemplateProcessor& processor, const std::string& templateName,
                  const std::string& outputPath, ParamNode* tree, int* failed);

// The delimiters of Tcl, text and C templates; VHDL templates use the processor's own "{" "}".
void UsePercentDelimiters(TemplateProcessor& processor);

}  // namespace kestrova

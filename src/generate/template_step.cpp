#include "generate/template_step.h"

#include "core/installation.h"
#include "core/message_log.h"
#include "template/template_processor.h"

namespace kestrova {

bool GenerateFile(TemplateProcessor& processor, const std::string& templateName,
                  const std::string& outputPath, ParamNode* tree, int* failed) {
    Log.Write("\nGenerating ");
    Log.WriteText(outputPath);
    Log.Write("...\n");
    if (processor.Run(outputPath, FilesDir + templateName, tree)) {
        return true;
    }
    Log.WriteText(processor.ErrorText());
    *failed = 1;
    return false;
}

void UsePercentDelimiters(TemplateProcessor& processor) {
    processor.SetOpenDelimiter("%{");
    processor.SetCloseDelimiter("%}");
}

}  // namespace kestrova

// Construction, the error reports and Run.
#include "template/template_processor.h"

#include <chrono>
#include <cstdarg>

#include "core/format.h"
#include "core/read_file.h"
#include "core/trace.h"

namespace kestrova {

// The clock's count is cut to the generator's result type. Seeding happens once per object, so
// later runs continue the same random sequence.
TemplateProcessor::TemplateProcessor()
    : random_(static_cast<std::mt19937::result_type>(
          std::chrono::system_clock::now().time_since_epoch().count())) {}

void TemplateProcessor::SetOpenDelimiter(const std::string& text) {
    if (!text.empty()) {
        open_ = text;
    }
}

void TemplateProcessor::SetCloseDelimiter(const std::string& text) {
    if (!text.empty()) {
        close_ = text;
    }
}

// ---------------------------------------------------------------------------------------------
// Error reports: only the first error of a run is recorded; each report returns 0 so that a step
// can report and fail in one statement.

void TemplateProcessor::ResetErrors() {
    errorFlag_ = false;
    errorRecorded_ = false;
    errorText_.clear();
}

void TemplateProcessor::Record(std::string text) {
    // Later errors are often consequences of the first, so their text is dropped and the first
    // message stays.
    if (errorRecorded_) {
        return;
    }
    errorText_ = std::move(text);
    errorRecorded_ = true;
    errorFlag_ = true;
    // The echo on standard output is a developer's trace, not something the caller asked for.
    Trace(errorText_ + "\n");
}

int TemplateProcessor::ReportError(const char* format, ...) {
    if (!errorRecorded_) {
        va_list args;
        va_start(args, format);
        const std::string message = FormatV(format, args);
        va_end(args);
        Record("\nError: " + message);
    }
    return 0;
}

int TemplateProcessor::ReportAtLine(const char* format, ...) {
    if (!errorRecorded_) {
        va_list args;
        va_start(args, format);
        const std::string message = FormatV(format, args);
        va_end(args);
        // line_ is where the scanner stands now, which suits errors found while parsing. During
        // execution the text is already scanned, so ReportAtNode uses the line stored in the node.
        Record(Format("\nError at line %d: %s", line_, message.c_str()));
    }
    return 0;
}

int TemplateProcessor::ReportAtNode(const TemplateNode& node, const char* format, ...) {
    if (!errorRecorded_) {
        va_list args;
        va_start(args, format);
        const std::string message = FormatV(format, args);
        va_end(args);
        Record(Format("\nError at line %d: %s", node.line, message.c_str()));
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Run

int TemplateProcessor::ParseTemplate(std::unique_ptr<TemplateNode>& tree) {
    nesting_ = 0;
    ParseBlock(tree, nullptr);
    // The result of ParseBlock is not used: the error flag decides, so the errors must be reset
    // before this is called.
    return errorFlag_ ? 0 : 1;
}

int TemplateProcessor::Parse(const std::string& templateText, std::unique_ptr<TemplateNode>& tree) {
    ResetErrors();
    StartScanner(templateText);
    tree.reset();
    return ParseTemplate(tree);
}

int TemplateProcessor::Run(const std::string& outputPath, const std::string& templatePath,
                           ParamNode* tree) {
    ResetErrors();
    std::string text;
    if (!ReadWholeFile(templatePath, text)) {
        return ReportError("File %s not found\n", templatePath.c_str());
    }
    // Only a regular file is a previous output to keep; a directory is refused, a device or
    // pipe is written through.
    if (!output_.Open(outputPath)) {
        return ReportError("File %s not created\n", outputPath.c_str());
    }
    const int status = ExecuteTemplate(templatePath, std::move(text), tree);
    if (!output_.Close()) {
        ReportError("File %s not written\n", outputPath.c_str());
    }
    return status == 1 && !errorFlag_ ? 1 : 0;
}

int TemplateProcessor::Expand(const std::string& templatePath, ParamNode* tree,
                              std::string& output) {
    ResetErrors();
    output.clear();
    std::string text;
    if (!ReadWholeFile(templatePath, text)) {
        return ReportError("File %s not found\n", templatePath.c_str());
    }
    textOutput_ = &output;
    const int status = ExecuteTemplate(templatePath, std::move(text), tree);
    textOutput_ = nullptr;
    return status;
}

// A generation expands the same few templates again and again (one per hardware function): each is
// parsed once, and again only when its text or the delimiters have changed since.
bool TemplateProcessor::KeptOrParsed(const std::string& templatePath, std::string templateText,
                                     const TemplateNode*& syntax) {
    ParsedTemplate& kept = parsed_[templatePath];
    if (kept.parsed && kept.text == templateText && kept.open == open_ && kept.close == close_) {
        syntax = kept.syntax.get();
        return true;
    }
    kept = ParsedTemplate{};
    StartScanner(templateText);
    std::unique_ptr<TemplateNode> tree;
    if (!ParseTemplate(tree)) {
        return false;
    }
    kept = ParsedTemplate{true, std::move(templateText), open_, close_, std::move(tree)};
    syntax = kept.syntax.get();
    return true;
}

int TemplateProcessor::ExecuteTemplate(const std::string& templatePath, std::string templateText,
                                       ParamNode* tree) {
    tree_ = tree;
    const TemplateNode* syntax = nullptr;
    if (!KeptOrParsed(templatePath, std::move(templateText), syntax)) {
        Trace("Error on parser\n");
        return 0;
    }
    Trace("Scan successed\n");
    if (TraceEnabled()) {
        Trace(DumpBlock(syntax));
    }

    scopes_.clear();
    scopes_.push_back(Scope{tree, nullptr});  // the root scope: the tree's top-level names
    iterations_ = 0;
    StartOutput();
    Execute(syntax);
    FlushBlock();
    scopes_.clear();
    input_.clear();
    return errorFlag_ ? 0 : 1;
}

}  // namespace kestrova

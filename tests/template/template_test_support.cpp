/*
 * Builds parameter trees from indented text and runs templates through real files in a scratch
 * directory. The tree reader remembers, for each depth, the owning pointer that the next node
 * fills, so lines attach in the order they are read. Expand supplies a fresh directory and
 * processor, sets the delimiters before the run and leaves the rest to RunTemplate.
 */
#include "template_test_support.h"

#include <sstream>
#include <vector>

namespace kestrova::testing {

namespace {

// A backslash before any other character yields that character, and one at the very end is kept.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

}  // namespace

std::unique_ptr<ParamNode> TreeFromText(const std::string& text) {
    std::unique_ptr<ParamNode> tree;
    // slots[d] is where the next node at depth d goes.
    std::vector<ParamSlot*> slots{&tree};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        const size_t indent = line.find_first_not_of(' ');
        const size_t depth = indent / 2;
        // Going back to a lower depth drops the deeper slots, so later children attach to the
        // newer parent. A line may go only one level deeper, directly below a node line, because
        // slots added by resize are null.
        slots.resize(depth + 1);
        ParamSlot& slot = *slots[depth];
        const std::string body = line.substr(indent);
        const size_t equal = body.find(" = ");
        if (equal != std::string::npos) {
            // Only the first " = " splits, so "a = b = c" gives the value "b = c".
            slots[depth] =
                &MakePair(Unescaped(body.substr(0, equal)), Unescaped(body.substr(equal + 3)), slot);
        } else {
            slot = std::make_unique<ParamNode>(Unescaped(body));
            // slot refers to the owning pointer, not to the vector's element, so it stays valid
            // through this assignment and the push_back.
            slots[depth] = &slot->next;
            slots.push_back(&slot->child);
        }
    }
    return tree;
}

RunResult RunTemplate(TemplateProcessor& processor, const ScratchDirectory& scratch,
                      const std::string& templateText, ParamNode* tree) {
    const std::string templatePath = scratch.Write("template.x", templateText);
    RunResult result;
    result.status = processor.Run(scratch.File("out.txt"), templatePath, tree);
    result.output = ReadFile(scratch.File("out.txt"));
    result.error = processor.ErrorText();
    return result;
}

RunResult Expand(const std::string& templateText, ParamNode* tree, bool percent) {
    ScratchDirectory scratch;
    TemplateProcessor processor;
    if (percent) {
        processor.SetOpenDelimiter("%{");
        processor.SetCloseDelimiter("%}");
    }
    return RunTemplate(processor, scratch, templateText, tree);
}

}  // namespace kestrova::testing

// Feeds arbitrary bytes to the template engine as a template, against a small parameter tree. The
// first byte chooses the delimiters; the rest is the template. Runs must end (loops are limited)
// and never crash, whatever the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "template/template.h"

namespace {

// The directory is made on the first call and shared by later inputs. mkdtemp writes the final
// name into pattern, which therefore has to be a writable array.
std::string ScratchDirectory() {
    static const std::string directory = [] {
        char pattern[] = "/tmp/kestrova-template-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp") + "/";
    }();
    return directory;
}

// Builds values that reach different paths of ValueOf and Lookup: alias leads on to nbfunction,
// loop names itself and gives the cycle report, and novalue has no child. The two function
// siblings give a forall more than one turn.
std::unique_ptr<kestrova::ParamNode> SampleTree() {
    using namespace kestrova;
    std::unique_ptr<ParamNode> tree;
    ParamSlot* tail = &MakePair("projname", "root", tree);
    tail = &MakePair("nbfunction", "2", *tail);
    tail = &MakePair("alias", "nbfunction", *tail);
    tail = &MakePair("loop", "loop", *tail);
    tail = &MakePair("flag", "true", *tail);
    for (const char* name : {"fir", "mul"}) {
        *tail = std::make_unique<ParamNode>("function");
        ParamSlot* inner = &MakePair("fname", name, (*tail)->child);
        inner = &MakePair("nbparameter", "3", *inner);
        *inner = std::make_unique<ParamNode>("parameter");
        MakePair("size", "16", MakePair("pname", "a", (*inner)->child));
        tail = &(*tail)->next;
    }
    *tail = std::make_unique<ParamNode>("novalue");
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static kestrova::TemplateProcessor processor;
    // The limit covers all loops of a run together, nested ones included, so 25 turns of 25
    // already pass it.
    processor.SetIterationLimit(500);
    processor.SetOutputLimit(1 << 20);
    // Both delimiters are set in each branch because the static processor would otherwise keep
    // those of the previous input.
    if (data[0] & 1) {
        processor.SetOpenDelimiter("%{");
        processor.SetCloseDelimiter("%}");
    } else {
        processor.SetOpenDelimiter("{");
        processor.SetCloseDelimiter("}");
    }
    const std::string templatePath = ScratchDirectory() + "input.xtxt";
    const std::string outputPath = ScratchDirectory() + "output.txt";
    if (std::FILE* file = std::fopen(templatePath.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    // Built anew for each input, since an assign in the template can overwrite values in the tree.
    std::unique_ptr<kestrova::ParamNode> tree = SampleTree();
    // The result is ignored: arbitrary bytes often end in a reported error, which is a normal
    // outcome here.
    processor.Run(outputPath, templatePath, tree.get());
    return 0;
}

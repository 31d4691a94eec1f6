// Feeds arbitrary bytes to the C parse, to the call-graph services that read its result and to
// the extraction of a function's source, and checks that bytes handed over parse as copied ones.
// Headers are read only from disk, so an input with a NUL byte is split there: what comes before
// is written to a scratch folder as "fuzz.h" and as "fuzz.c" for the C file after it to include.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "cfront/cfront.h"
#include "core/prompts.h"

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern + "/";
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kestrova::SilentPrompts prompts;
    static const ScratchFolder folder;
    kestrova::SetPrompts(&prompts);
    std::string_view source(reinterpret_cast<const char*>(data), size);
    // Out of the scratch folder an include could name any file, a device that never ends too.
    if (source.find("../") != std::string_view::npos || folder.Path().empty()) {
        return 0;
    }
    for (const char* name : {"fuzz.h", "fuzz.c"}) {
        const std::string header = folder.Path() + name;
        if (const size_t marker = source.find('\0'); marker != std::string_view::npos) {
            std::ofstream(header, std::ios::binary) << source.substr(0, marker);
        } else {
            std::error_code ignored;
            std::filesystem::remove(header, ignored);
        }
    }
    if (const size_t marker = source.find('\0'); marker != std::string_view::npos) {
        source.remove_prefix(marker + 1);
    }
    const std::string path = folder.Path() + "main.c";
    std::ofstream(path, std::ios::binary) << source;
    kestrova::CProgram program;
    kestrova::ParseSource(program, source, folder.Path());
    kestrova::CheckRecursion(program);
    kestrova::RemoveDuplicateCalls(program);
    if (!program.functions.empty()) {
        std::string script;
        kestrova::ExtractFunctionSource(program, script, program.functions.back().name, path);
    }
    std::ostringstream dump;
    program.Print(dump);
    // Bytes handed over parse as the same bytes copied, and capture the same text.
    kestrova::CProgram copied;
    kestrova::CProgram handedOver;
    kestrova::ParseSourceOf(copied, source, path);
    const std::string copiedCapture(kestrova::CapturedText());
    kestrova::ParseSourceOf(handedOver, std::string(source), path);
    std::ostringstream copiedDump;
    std::ostringstream handedOverDump;
    copied.Print(copiedDump);
    handedOver.Print(handedOverDump);
    if (copiedDump.str() != handedOverDump.str() || copiedCapture != kestrova::CapturedText()) {
        std::abort();
    }
    return 0;
}

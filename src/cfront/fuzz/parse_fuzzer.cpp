// Feeds arbitrary bytes to the C parse and to the call-graph services that read its result.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cfront/cfront.h"
#include "core/prompts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kestrova::SilentPrompts prompts;
    kestrova::SetPrompts(&prompts);
    kestrova::CProgram program;
    kestrova::ParseSource(program, std::string_view(reinterpret_cast<const char*>(data), size));
    kestrova::CheckRecursion(program);
    kestrova::RemoveDuplicateCalls(program);
    if (!program.functions.empty()) {
        kestrova::MarkReachable(program, program.functions.back());
    }
    std::ostringstream dump;
    program.Print(dump);
    return 0;
}

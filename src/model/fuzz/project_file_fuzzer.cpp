// Any bytes as a project file: the reader must fail cleanly or give a project that writes and
// reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/core.h"
#include "model/model.h"

namespace {

std::string Write(const kestrova::CProject& project) {
    std::ostringstream out;
    kestrova::ListFile().Write(out, *kestrova::BuildProjectList(project));
    return out.str();
}

std::unique_ptr<kestrova::CProject> Read(const std::string& bytes) {
    std::unique_ptr<kestrova::ListNode> tree = kestrova::ListFile().Read(bytes, "fuzz.kpr");
    if (!tree) {
        return nullptr;
    }
    auto project = std::make_unique<kestrova::CProject>();
    return kestrova::ReadProject(*tree, *project) ? std::move(project) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kestrova::SilentPrompts prompts;
    kestrova::SetPrompts(&prompts);
    const std::unique_ptr<kestrova::CProject> project =
        Read(std::string(reinterpret_cast<const char*>(data), size));
    if (!project) {
        return 0;
    }
    const std::string written = Write(*project);
    const std::unique_ptr<kestrova::CProject> again = Read(written);
    if (!again || Write(*again) != written) {
        std::abort();
    }
    return 0;
}

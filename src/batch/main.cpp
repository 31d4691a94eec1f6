// kestrova-batch: the headless face of Kestrova.
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/outline.h"
#include "core/core.h"
#include "document/document.h"

namespace {

enum ExitCode { kOk = 0, kNoInstallation = 1, kUsage = 2, kOpenFailed = 3, kSaveFailed = 4 };

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrova;
    const batch::ParsedOptions parsed =
        batch::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kestrova-batch: %s\n\n%s", parsed.error.c_str(),
                     batch::UsageText().c_str());
        return kUsage;
    }
    if (parsed.options.help) {
        std::fputs(batch::UsageText().c_str(), stdout);
        return kOk;
    }

    StdoutLogSink logSink;
    Log.SetSink(&logSink);
    CKestrova2Doc document;
    if (!CheckInstallation()) {
        return kNoInstallation;
    }
    if (!document.OpenFile(parsed.options.file)) {
        return kOpenFailed;
    }
    if (parsed.options.print) {
        std::fputs(batch::SystemOutline(document).c_str(), stdout);
    }
    if (parsed.options.savePath && !document.SaveAs(*parsed.options.savePath)) {
        return kSaveFailed;
    }
    return kOk;
}

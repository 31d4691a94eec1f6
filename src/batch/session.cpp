#include <cstdio>

#include "batch/command.h"
#include "core/core.h"

namespace kestrova::batch {

int StartSession() {
    static StdoutLogSink logSink;
    Log.SetSink(&logSink);
    Log.Open();
    return CheckInstallation() ? kExitOk : kExitNoInstallation;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "kestrova-batch: %s (see kestrova-batch --help)\n", error.c_str());
    return kExitUsage;
}

}  // namespace kestrova::batch

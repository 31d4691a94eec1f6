/*
 * Brings a command to the point where its work can begin: the log is connected, the installation
 * checked and the file opened. OpenCommandFile takes the file before it starts the session, so a
 * wrong command line is reported even without an installation.
 */
#include <cstdio>

#include "batch/batch_log.h"
#include "batch/command.h"
#include "core/core.h"
#include "document/document.h"

namespace kestrova::batch {

int StartSession(LogStream stream) {
    // Static because Log is given its address, which must outlive this call. A switch to standard
    // error therefore also stays for later calls.
    static BatchLogSink logSink;
    if (stream == LogStream::kStandardError) {
        logSink.UseStandardError();
    }
    Log.SetSink(&logSink);
    Log.Open();
    return CheckInstallation() ? kExitOk : kExitNoInstallation;
}

int OpenCommandFile(Arguments& arguments, CKestrova2Doc& document, LogStream stream) {
    const std::optional<std::string> file = arguments.TakeFile();
    if (!file) {
        return UsageError(arguments.Error());
    }
    if (const int code = StartSession(stream); code != kExitOk) {
        return code;
    }
    return document.OpenFile(*file) ? kExitOk : kExitOpenFailed;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "kestrova-batch: %s (see kestrova-batch --help)\n", error.c_str());
    return kExitUsage;
}

}  // namespace kestrova::batch

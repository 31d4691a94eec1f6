/*
 * Puts the file name and line before a message, keeps it with its status and logs it under a word
 * for its severity.
 */
#include "core/status_reporter.h"

#include <cstdarg>

#include "core/format.h"
#include "core/message_log.h"

namespace kestrova {

std::string StatusReporter::Compose(const std::string& text) const {
    if (line_ != nullptr && fileName_) {
        return Format("in file %s at line %d: %s", fileName_->c_str(), *line_, text.c_str());
    }
    if (line_ != nullptr) {
        return Format("at line %d: %s", *line_, text.c_str());
    }
    if (fileName_) {
        return Format("in file %s: %s", fileName_->c_str(), text.c_str());
    }
    return text;
}

int StatusReporter::Report(int status, const char* format, ...) {
    // Stored whatever the status, so Status and Message also answer for kStatusOk, which logs
    // nothing.
    status_ = status;
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    message_ = Compose(text);

    switch (status) {
        case kStatusError:
            Log.Write("ERROR:  %s\n", message_.c_str());
            break;
        case kStatusOk:
            break;
        case kStatusWarning:
            Log.Write("WARNING:  %s\n", message_.c_str());
            break;
        case kStatusInfo:
            Log.Write("INFO:  %s\n", message_.c_str());
            break;
        // An unlisted status logs this fixed line instead of the message and still returns 1.
        default:
            Log.Write("Status not known\n");
            break;
    }
    return status == kStatusError ? 0 : 1;
}

}  // namespace kestrova

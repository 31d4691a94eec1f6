#include "core/message_log.h"

#include <cstdio>

#include "core/format.h"

namespace kestrova {

MessageLog Log;
int FailureFlag = 0;

void StdoutLogSink::Put(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

int MessageLog::Open() {
    if (!open_ && sink_ != nullptr) {
        open_ = true;
    }
    return open_ ? 1 : 0;
}

int MessageLog::Write(const char* format, ...) {
    if (!open_) {
        return 1;
    }
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    return WriteText(text);
}

int MessageLog::WriteText(std::string_view text) {
    if (open_) {
        sink_->Put(text);
    }
    return 1;
}

// One write, so that a banner from a tool's waiting thread stays whole.
void LogBanner(std::string_view text) {
    const std::string row(60, '*');
    Log.WriteText("\n\n" + row + "\n" + std::string(text) + "\n" + row + "\n\n");
}

void MessageLog::Reset() {
    sink_ = nullptr;
    open_ = false;
}

}  // namespace kestrova

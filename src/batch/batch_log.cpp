#include "batch/batch_log.h"

#include <cstdio>

namespace kestrova::batch {

namespace {

// The reporter's lines ("ERROR:  in file p.kpr at line 12: ..."), the generators' warnings and
// failures ("Error: File ... not created: ...", a template's "Error at line 3: ...") and failed
// copies each arrive in one piece.
bool IsMessage(std::string_view text) {
    const size_t start = text.find_first_not_of('\n');
    if (start == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(start);
    for (const char* head :
         {"ERROR:", "WARNING:", "Error:", "Error at line", "File can not be copied"}) {
        if (text.starts_with(head)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void BatchLogSink::Put(std::string_view text) {
    if (standardError_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (IsMessage(text)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

}  // namespace kestrova::batch

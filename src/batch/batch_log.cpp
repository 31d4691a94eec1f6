#include "batch/batch_log.h"

#include <cstdio>

namespace kestrova::batch {

namespace {

// The reporter's lines ("ERROR:  in file p.kpr at line 12: ...") and the generators' warnings
// each arrive in one piece.
bool IsMessage(std::string_view text) {
    const size_t start = text.find_first_not_of('\n');
    if (start == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(start);
    return text.starts_with("ERROR:") || text.starts_with("WARNING:");
}

}  // namespace

void BatchLogSink::Put(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (IsMessage(text)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

}  // namespace kestrova::batch

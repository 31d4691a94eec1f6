/*
 * Writes developer traces, flushed at once; the environment is asked anew at each call.
 */
#include "core/trace.h"

#include <cstdio>
#include <cstdlib>

namespace kestrova {

bool TraceEnabled() { return std::getenv("KESTROVA_TRACE") != nullptr; }

void Trace(std::string_view text) {
    if (TraceEnabled()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace kestrova

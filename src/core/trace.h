#pragma once

#include <string_view>

namespace kestrova {

// Diagnostic traces for developers go to standard output only when KESTROVA_TRACE is set.
bool TraceEnabled();
void Trace(std::string_view text);

}  // namespace kestrova

#pragma once

#include <string>

namespace kestrova {
class CKestrova2Doc;
}

namespace kestrova::batch {

// The open system as an indented outline, for reading in a terminal.
std::string SystemOutline(const CKestrova2Doc& document);

}  // namespace kestrova::batch

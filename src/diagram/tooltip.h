// What hovering over an object of the diagram tells: what it is, what a click or a drop does to
// it, and what the C file says stands in its way.
#pragma once

#include <string>

namespace kestrova {

class CObj;

// Lines separated by "\n"; empty for no object.
std::string ToolTipFor(const CObj* object);

}  // namespace kestrova

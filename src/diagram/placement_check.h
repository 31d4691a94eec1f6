// What the C file says about a placement that a gesture asks for: a function that no stub can
// serve is refused with the reason, and one that uses file-scope variables is placed with a
// warning in the log.
#pragma once

#include <string>

namespace kestrova {

class CFunction;

// Why the function cannot go outside its processor (as a hardware block, or onto a slave
// processor when onSlave), as the refusal says it; empty when nothing stands in the way.
std::string PlacementObstacle(const CFunction& function, bool onSlave);

// True, after showing why, when the function cannot go outside its processor.
bool RefusePlacement(const CFunction& function, bool onSlave);

// Logs the file-scope variables of a function now placed outside its processor.
void WarnOfFileVariables(const CFunction& function);
// Passes changed on, after WarnOfFileVariables when the change placed the function.
bool WarnedIfPlaced(const CFunction& function, bool changed);

}  // namespace kestrova

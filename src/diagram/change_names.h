// The names of the partition's changes, as the Edit menu's undo steps, the drag feedback and the
// context menu say them: «Move scale to hardware», «Make filter a slave processor».
#pragma once

#include <string>

namespace kestrova {

class CFunction;
class CLink;
class CObj;
class CParameter;
class CProject;

// The slave processor whose processor box this is; none for the main processor.
const CFunction* SlaveOf(const CProject& processor);

// «the main processor», or «the processor ctl» for a slave's.
std::string ProcessorName(const CProject& processor);

// What a click on the object changed, said after it: the state it left.
std::string ClickDescription(const CObj& target);

std::string MoveToHardwareDescription(const CFunction& function);
std::string MoveOntoDescription(const CFunction& function, const CFunction& onto);
std::string MoveToProcessorDescription(const CFunction& function, const CProject& processor);
// A right click on a block's line.
std::string MoveToMainColumnDescription(const CLink& link);

// The parameter whose line this is; none for a block's line.
const CParameter* ParameterOf(const CLink& link);

// What a parameter's direction is called, 1 to 3; empty for any other value.
std::string DirectionName(int direction);

}  // namespace kestrova

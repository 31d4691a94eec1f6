// What the program tells about running its functions outside their processor: the file-scope
// variables a function depends on, the length of the array behind a pointer parameter, and what
// no stub can carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfront/c_model.h"

namespace kestrova {

// The file-scope variables that the function uses, itself or through the functions it calls,
// sorted; a local or a parameter of the same name hides one, and constants are left out: a slave
// processor's program holds them as they are.
std::vector<std::string> FileVariablesUsed(const CProgram& program, const CFuncDef& function);

// The elements of the array that the parameter at index points to: its declared dimension, else
// the array that every call in the program passes there, when they all agree. Source is the text
// the program was parsed from, which the calls' positions refer to.
std::optional<long> RegionLength(const CProgram& program, std::string_view source,
                                 const CFuncDef& function, size_t index);

// Why the function cannot run outside its processor at all, then why not on a slave processor
// (which receives one word per parameter), one phrase each; both empty when nothing stands in
// the way.
struct PlacementObstacles {
    std::vector<std::string> outside;
    std::vector<std::string> slave;
};
PlacementObstacles ObstaclesOf(const CProgram& program, std::string_view source,
                               const CFuncDef& function);

}  // namespace kestrova

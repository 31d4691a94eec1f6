// What the generators check of the whole system before they write the first file, so that a system
// that cannot work is refused with a message that names the problem rather than half generated.
#pragma once

#include <string>
#include <vector>

namespace kestrova {

class CProject;

// The data sheet's limits of the generated hardware.
inline constexpr int kMaxHardwareFunctionsPerProject = 127;
inline constexpr int kMaxParametersPerFunction = 254;
inline constexpr int kMaxRegionWords = 0x8000;  // the shared memory at its largest

// Every problem of the system's names and sizes, one sentence each: names that C or VHDL cannot
// take, names that clash (VHDL does not tell case apart, and every design unit of the system
// shares one library), the limits above, and what the C file says stands in the way of a
// function placed outside its processor (the facts noted in the model). Empty when there is none.
std::vector<std::string> SystemProblems(const CProject& root);

// 1 when SystemProblems finds nothing; otherwise they are shown in one message and logged.
int CheckSystem(const CProject& root);

// The problems of C generation's files, one sentence each: a file it would write that is the
// user's C source or one of its headers (a C file kept in the place of a generated one), a header
// whose copy beside a program would land on a generated file, a program named as a support file.
std::vector<std::string> CSourceProblems(const CProject& root);

// 1 when CSourceProblems finds nothing; otherwise they are shown in one message and logged.
int CheckCSources(const CProject& root);

}  // namespace kestrova

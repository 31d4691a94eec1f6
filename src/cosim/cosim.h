// Co-simulation: the partitioned program runs against the RTL of its generated system. Every
// processor's generated program is compiled for this computer with a support layer whose bus
// accesses go, line by line through FIFOs, to the processor's bus in a GHDL simulation of
// `system`; a hardware function whose file is still Kestrova's skeleton runs as a model, its call
// computed by the C function in its processor's program behind the block's real manager,
// controller and memory port. The programs' output is the user's program's; Kestrova's report
// (models, profile, faults) goes to the log and standard error.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class CProject;

inline constexpr long kDefaultCosimCycles = 1000000;

struct CosimOptions {
    bool check = false;       // run each call in software too and compare the results
    std::string wave;         // a GHW waveform file to write, empty for none
    long cycles = kDefaultCosimCycles;  // the most clock cycles one call may take
    long seconds = 0;  // the most wall-clock time the simulation and the programs may run; 0: any
};

// Runs the co-simulation of the project's generated files (the caller has generated them) in the
// folder cosim_dir of the project. 1 when the run completed (and, when checked, every call
// matched); 0 after a message that says what failed.
int Cosimulate(const CProject& root, const CosimOptions& options);

// Ends the simulation and the programs of a co-simulation that runs, at once; for a program that
// is itself being ended. Safe from any thread.
void EndCosimulation();

// The folder the co-simulation works in, in the project's folder.
std::string CosimFolder(const CProject& root);

struct FunctionProfile {
    std::string name;
    std::string processor;  // the processor that calls it
    unsigned long calls = 0;
    unsigned min = 0;
    unsigned median = 0;
    unsigned max = 0;
    unsigned long long total = 0;    // the CYCLES of every call
    unsigned long long waiting = 0;  // bus cycles its processor spent in its calls
};

struct ProcessorProfile {
    std::string name;
    unsigned long long cycles = 0;   // the clock cycle of its last access
    unsigned long long waiting = 0;  // bus cycles spent in calls of functions placed outside
};

struct CosimProfile {
    std::vector<ProcessorProfile> processors;
    std::vector<FunctionProfile> functions;
};

// The profile the last run left in the folder; nothing when there is none.
std::optional<CosimProfile> ReadCosimProfile(const std::string& folder);
// Parses the lines one program wrote; false on a line it does not understand.
bool ParseProfileLines(const std::string& text, CosimProfile& profile);
// A table for people, one row per function, then one line per processor.
std::string FormatCosimProfile(const CosimProfile& profile);
// "6 calls, 2-3 cycles": what a function's box shows.
std::string ProfileSummary(const FunctionProfile& function);
// Puts the profile of the last run (none: nothing) on the functions of the project, at every
// depth, for the diagram.
void NoteCosimProfile(CProject& root);

}  // namespace kestrova

// What the co-simulation is made of: the processors' programs to compile, and the VHDL to
// analyse, with the testbench and the models written into the co-simulation's folder.
#pragma once

#include <string>
#include <vector>

namespace kestrova {

class CProject;

struct CosimProcessor {
    std::string name;                  // root, or the slave processor's function
    std::string sourceFolder;          // the generated program's src folder, ending in '/'
    std::vector<std::string> sources;  // the files to compile there
};

// The main processor first, then every slave processor, at every depth.
std::vector<CosimProcessor> CosimProcessors(const CProject& root);

struct CosimVhdl {
    std::vector<std::string> files;   // to analyse, in the order of the synthesis list
    std::vector<std::string> models;  // the hardware functions that run as models
};

// Writes cosim_tb.vhd and a <function>_model.vhd for each hardware function whose file is still
// Kestrova's skeleton into the folder; false with the reason.
bool WriteCosimVhdl(const CProject& root, const std::string& folder, CosimVhdl& vhdl,
                    std::string& error);

}  // namespace kestrova

// What each tool step finds when it runs: the files the steps before it leave in the project's
// folder, named as the steps name them.
#include "core/paths.h"
#include "flow/tool_steps.h"
#include "model/project.h"

namespace kestrova {

namespace {

struct Needed {
    const char* earlierStep;
    std::string relative;  // to the project's folder
    const char* what;      // «the netlist », or nothing
};

std::string Check(const CProject& root, const Needed& needed) {
    if (RegularFileExists(root.dir + needed.relative)) {
        return {};
    }
    return std::string(needed.earlierStep) + " first: " + needed.what + needed.relative +
           " is not there yet";
}

}  // namespace

std::string MissingForStep(ToolStep step, const CProject& root) {
    const std::string program = FileNamePart(root.c_file);
    switch (step) {
        case ToolStep::kGenerateVhdl:
        case ToolStep::kGenerateC:
            return {};
        case ToolStep::kCompile:
            return Check(root, {"Generate C", "c_dir/src/" + program, "the program "});
        case ToolStep::kSynthesize:
            return Check(root, {"Generate VHDL", "vhdl_dir/system_script.tcl", "the script "});
        case ToolStep::kPlaceAndRoute:
            return Check(root, {"Synthesize", "vhdl_dir/system.edf", "the netlist "});
        case ToolStep::kRun:
            return Check(root, {"Compile C", "c_dir/src/" + ReplaceExtension(program, "srec"),
                                "the program "});
    }
    return {};
}

}  // namespace kestrova

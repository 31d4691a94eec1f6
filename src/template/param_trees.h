// The parameter trees built from the project model. Every name made here is a name that
// templates may use. Building a function tree recounts the function's nbparameter; building a
// project tree recounts the project's nbfunction.
#pragma once

#include <string>

#include "template/param_node.h"

namespace kestrova {

class CFunction;
class CParameter;
class CProject;

// Each stores the first node of what it builds in the slot and gives the slot after the last node.
ParamSlot& BuildParameterGroup(const CParameter& parameter, ParamSlot& slot);
ParamSlot& BuildFunctionTree(CFunction& function, ParamSlot& slot);
ParamSlot& BuildProjectTree(CProject& project, ParamSlot& slot);

// nb, size.
std::unique_ptr<ParamNode> BuildMuxTree(int nb, int size);
// nb, nb2, size of the project's own multiplexer; reads nbfunction as it stands.
std::unique_ptr<ParamNode> BuildProjectMuxTree(const CProject& project);
// One "project" group per project of the root's system that holds a function, in ProjectList
// order, then vhdl_dir, sharedram.
std::unique_ptr<ParamNode> BuildSystemTree(const CProject& root);
// fscript, then the function tree.
std::unique_ptr<ParamNode> BuildScriptTree(const std::string& script, CFunction& function);
// filename "nios", then the project tree.
std::unique_ptr<ParamNode> BuildProcessorTree(CProject& project);

std::string ToForwardSlashes(const std::string& path);

}  // namespace kestrova

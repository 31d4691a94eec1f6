// The parameter trees built from the project model. Every name made here is a name that
// templates may use; besides those of the published trees, a parameter group carries words (the
// elements of its by-reference region), a slave processor's function carries one "slave" group
// (sname) for itself and for every slave processor below it, and the project and system trees carry tcl_vhdl_dir, the
// VHDL folder as one Tcl word for the scripts (as the system names it: on this
// system a backslash is a character of a name, not a separator). The model is only read: the
// counts that the trees carry (nbparameter, nbfunction, nbout, nbin) are counted here, and a
// function's sharedram is the one its project has from the system (the root's, handed down when
// the directories are prepared).
#pragma once

#include <string>

#include "template/param_node.h"

namespace kestrova {

class CFunction;
class CParameter;
class CProject;

// Each stores the first node of what it builds in the slot and gives the slot after the last node.
ParamSlot& BuildParameterGroup(const CParameter& parameter, ParamSlot& slot);
ParamSlot& BuildFunctionTree(const CFunction& function, ParamSlot& slot);
ParamSlot& BuildProjectTree(const CProject& project, ParamSlot& slot);

// nb, size.
std::unique_ptr<ParamNode> BuildMuxTree(int nb, int size);
// nb, nb2, size of the project's own multiplexer, which has one input per hardware function and
// one for the project's own slot.
std::unique_ptr<ParamNode> BuildProjectMuxTree(const CProject& project);
// One "project" group per project of the root's system that holds a function, in ProjectList
// order, then vhdl_dir, sharedram.
std::unique_ptr<ParamNode> BuildSystemTree(const CProject& root);
// fscript, then the function tree.
std::unique_ptr<ParamNode> BuildScriptTree(const std::string& script, const CFunction& function);
// filename "nios", then the project tree.
std::unique_ptr<ParamNode> BuildProcessorTree(const CProject& project);

// The functions of the project placed outside its processor (hardware 1), as nbfunction counts.
int HardwareFunctionCount(const CProject& project);

std::string ToForwardSlashes(const std::string& path);

}  // namespace kestrova

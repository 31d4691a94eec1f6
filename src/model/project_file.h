// The mapping between the project model and the list tree of a project file, both ways.
#pragma once

#include <memory>

#include "model/list_node.h"

namespace kestrova {

class CProject;

// The project, its functions, their parameters and the sub-projects of slave processors as one
// (project ...) list. Changes nothing in the model.
std::unique_ptr<ListNode> BuildProjectList(const CProject& project);

// Fills an empty project, made by the caller, from a (project ...) list. 0 after a message box
// when a key is missing or invalid; what was read so far stays with the project for the caller
// to delete.
int ReadProject(const ListNode& list, CProject& project);

// Letters, digits and "_", not starting with a digit: the names that become file names.
bool IsCIdentifier(const std::string& text);

}  // namespace kestrova

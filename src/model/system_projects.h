// The projects of one system: the root and the sub-projects below it. Walks that visit "every
// project" take ProjectList's order (newest first) but only the projects of the system at hand,
// so that another system alive at the same time (a second document, a test) does not leak in.
#pragma once

#include <vector>

namespace kestrova {

class CFunction;
class CProject;

// Every project of ProjectList, in its order, that is the root or lies below it and holds at
// least one function.
std::vector<CProject*> SystemProjects(const CProject& root);

// The function whose sub-project the project is, searched in the project's parent; none for the
// root or before the parent is known.
CFunction* OwnerOf(const CProject& project);

}  // namespace kestrova

// Derives every directory path of a project from its C file's directory and creates the tree:
// c_dir/, vhdl_dir/ with functions_dir/, and quartus_dir/ copied from the installation.
#pragma once

namespace kestrova {

class CProject;

// Derives the root's paths and those of every sub-project; creates the root's directories.
// 0 when the Quartus directory could not be made; callers go on regardless.
int PrepareProjectDirectories(CProject& root);

// Derives the paths of the sub-projects of the project's functions, recursively.
int PrepareSubprojects(CProject& project);

}  // namespace kestrova

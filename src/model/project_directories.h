// Derives every directory path of a project from its C file's directory and creates the tree:
// c_dir/, vhdl_dir/ with functions_dir/, and quartus_dir/ copied from the installation.
#pragma once

#include <string>

namespace kestrova {

class CProject;

// Derives the root's paths and those of every sub-project; creates the root's directories.
// 0 when the Quartus directory could not be made; callers go on regardless.
int PrepareProjectDirectories(CProject& root);

// Derives the paths of the sub-projects of the project's functions, recursively.
int PrepareSubprojects(CProject& project);

// A relative dir or c_file is taken from the project file's folder and made absolute. A project
// file written on another machine, moved or copied with its C file to another folder, names a dir
// that does not exist here or is the original's. When the C file it names (kept in that dir)
// stands beside the project file, that folder becomes dir and that file c_file, with a line in
// the log; true when it did.
bool RelocateMovedProject(CProject& root, const std::string& projectFilePath);

}  // namespace kestrova

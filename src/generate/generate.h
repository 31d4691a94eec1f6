// The generators: the VHDL of the partitioned system with its synthesis scripts, and the C sources
// of every processor, each expanded from the installation's templates against parameter trees of
// the project. Both write their progress to the log and go on past a failed file, so that one run
// shows every problem; the result says whether everything was written.
//
// The caller first makes sure a project is open, copies the memory block's shared flag into the
// root's sharedram and prepares the project directories (BeginToolCommand of the document). The
// generators only read the model; before the first file is written they check the whole system
// (names, limits) and refuse, with a message, a system that cannot be generated.
#pragma once

namespace kestrova {

class CProject;

// 1 when every VHDL file, script and component was written; otherwise "Execution aborted" is
// shown and the result is 0.
int GenerateVhdl(const CProject& root);

// 1 when every C file was written. A function whose source cannot be extracted, or a main file
// that cannot be rewritten, stops the generation with a message; a template that fails is logged
// and the rest is generated.
int GenerateC(const CProject& root);

}  // namespace kestrova

#pragma once

namespace kestrova {

class CKestrova2Doc;
class CProject;

// The steps every tool command (generate, compile, synthesize, place and route, run) takes before
// its action: a project must be open, else "No project open" is shown; the memory block's shared
// flag goes into the root's sharedram; the project's directories are prepared, whatever that
// gives; what the C file tells of the functions is read again. Returns the root project to act
// on, or none.
CProject* BeginToolCommand(CKestrova2Doc& document);

}  // namespace kestrova

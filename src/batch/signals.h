// kestrova-batch ended from outside (Ctrl-C, SIGTERM, a hang-up of its terminal) takes the tool it
// runs with it: the tools lead sessions of their own, so nothing else would end them.
#pragma once

namespace kestrova::batch {

// Call first in main, before any thread starts: from then on those signals hang up the running
// tool (killing it after the grace a hang-up has) and then end the program as they would have.
void EndToolsWithTheProgram();

// What main returns with its exit code: the code, unless a signal is ending the program, whose
// end then comes from the signal (the tool it ended made the command fail meanwhile).
int ExitCode(int code);

}  // namespace kestrova::batch

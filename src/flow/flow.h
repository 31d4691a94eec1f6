// The tool flow: running external tools on terminals of their own, the consoles that show them,
// the tool steps after generation: compile, synthesize, place and route, run on the board; and the
// reading of what the tools write (errors, warnings, the files they name).
#pragma once

#include "flow/command_console.h"
#include "flow/command_session.h"
#include "flow/run_command.h"
#include "flow/tool_output.h"
#include "flow/tool_steps.h"

// The document of the one open file: open, save, reload and close; and the steps every tool
// command takes on it first.
#pragma once

#include "document/kestrova2_doc.h"
#include "document/tool_command.h"

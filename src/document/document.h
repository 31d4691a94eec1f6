// The document of the one open file: open, save, reload and close.
#pragma once

#include "document/kestrova2_doc.h"

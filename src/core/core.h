// Project core services: the message log with its status reporter and failure flag, the prompts
// the library puts to the user, the drawing surface, paths, the installation and safe file writes.
#pragma once

#include "core/atomic_file.h"
#include "core/drawing_surface.h"
#include "core/format.h"
#include "core/geometry.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/output_file.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "core/prompts.h"
#include "core/read_file.h"
#include "core/status_reporter.h"
#include "core/trace.h"
#include "core/write_all.h"

// The partitioning model (projects, functions, parameters, links, the shared memory and the
// registries of live objects), their diagram layout and drawing, its project file, and the
// derivation of a project's directories.
#pragma once

#include "model/diagram_style.h"
#include "model/function.h"
#include "model/link.h"
#include "model/list_file.h"
#include "model/list_node.h"
#include "model/memory.h"
#include "model/obj.h"
#include "model/parameter.h"
#include "model/project.h"
#include "model/project_directories.h"
#include "model/project_file.h"
#include "model/system_projects.h"

// The template engine: TemplateProcessor expands template files against parameter trees. It
// knows nothing of the project model; the generators build the trees from it.
#pragma once

#include "template/param_node.h"
#include "template/template_node.h"
#include "template/template_processor.h"

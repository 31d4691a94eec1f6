// The template engine: TemplateProcessor expands template files against
// parameter trees, and the tree builders make those trees from the project model.
#pragma once

#include "template/param_node.h"
#include "template/param_trees.h"
#include "template/template_node.h"
#include "template/template_processor.h"

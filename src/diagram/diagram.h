// The system diagram, Qt-free: its layout from the model, its drawing on any DrawingSurface, the
// refresh after a change, and a fixed-metrics surface for tests and benchmarks. The per-class
// Layout and Draw live in the model; the sizes and colours in model/diagram_style.h.
#pragma once

#include "diagram/draw_diagram.h"
#include "diagram/fixed_metrics_surface.h"
#include "diagram/gesture_controller.h"
#include "diagram/layout_diagram.h"

// Small systems built by hand for the model and project-file tests.
#pragma once

#include <memory>
#include <string>

#include "model/model.h"

namespace kestrova::testing {

CFunction* AddFunctionNamed(CProject& project, const std::string& name);
CParameter* AddParameter(CFunction& function, const std::string& name, int dir, int pointer);

// The worked example: root project of C:\work\demo\prog.c with the hardware block filter
// (a in by value, b pointer in and out by reference), the slave ctl running step (x in), and
// the main-processor function show; directories as prepared with backslash separators.
std::unique_ptr<CProject> MakeDemoProject();

}  // namespace kestrova::testing

/*
 * Builds small systems straight in memory, without reading a project. Each Add helper allocates
 * its object, links it into the project or function that then owns it, and returns the pointer so
 * that the caller can set more fields; callers must not delete it.
 */
#include "model_fixtures.h"

namespace kestrova::testing {

CFunction* AddFunctionNamed(CProject& project, const std::string& name) {
    auto* function = new CFunction;
    function->fname = name;
    project.AddFunction(function);
    return function;
}

CParameter* AddParameter(CFunction& function, const std::string& name, int dir, int pointer) {
    auto* parameter = new CParameter;
    parameter->pname = name;
    parameter->size = 16;
    parameter->link.dir = dir;
    parameter->asterix = pointer;
    // Only a pointer gets a link whose direction a click can change.
    parameter->link.editable = pointer;
    // Raises the count first and uses it as the place, so places start at 1: filter's a gets 1 and
    // b gets 2.
    parameter->pplace = ++function.nbparameter;
    function.AppendParameter(parameter);
    return parameter;
}

namespace {

void SetDemoPaths(CProject& project) {
    project.c_file = "C:\\work\\demo\\prog.c";
    project.dir = "C:\\work\\demo\\";
    project.vhdl_dir = "C:\\work\\demo\\vhdl_dir\\";
}

}  // namespace

std::unique_ptr<CProject> MakeDemoProject() {
    auto root = std::make_unique<CProject>();
    root->projname = "root";
    SetDemoPaths(*root);

    CFunction* filter = AddFunctionNamed(*root, "filter");
    filter->hardware = 1;
    AddParameter(*filter, "a", 1, 0);
    CParameter* b = AddParameter(*filter, "b", 3, 1);
    b->byvalue = 0;

    CFunction* ctl = AddFunctionNamed(*root, "ctl");
    ctl->hardware = 1;
    ctl->onnios = 1;
    ctl->subproject = new CProject;
    ctl->subproject->projname = "ctl";
    SetDemoPaths(*ctl->subproject);
    CFunction* step = AddFunctionNamed(*ctl->subproject, "step");
    step->hardware = 1;
    AddParameter(*step, "x", 1, 0);

    AddFunctionNamed(*root, "show");
    return root;
}

}  // namespace kestrova::testing

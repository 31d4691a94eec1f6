// Builders of small systems for the tests: functions with their placement and parameters.
#pragma once

#include <string>

#include "model/model.h"

namespace kestrova::testing {

inline CFunction* Function(CProject& project, const std::string& name, int hardware,
                           int onnios = 0) {
    auto* f = new CFunction;
    f->fname = name;
    f->hardware = hardware;
    f->onnios = onnios;
    project.AddFunction(f);
    return f;
}

// A pointer parameter is passed by reference, as the diagram then shows its mode box.
inline CParameter* Parameter(CFunction& f, const std::string& name, int dir = 1, int pointer = 0) {
    auto* q = new CParameter;
    q->pname = name;
    q->link.dir = dir;
    q->asterix = pointer;
    q->byvalue = pointer == 1 ? 0 : 1;
    q->pplace = ++f.nbparameter;
    f.AppendParameter(q);
    return q;
}

}  // namespace kestrova::testing

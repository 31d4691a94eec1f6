// The large system both diagram benchmarks draw, the library's on fixed metrics and the desktop
// program's through Qt, so that their numbers compare: 500 functions on the main processor, every
// fifth one software, the others hardware blocks and slaves with four parameters each, every
// tenth a slave running two functions of its own.
#pragma once

#include <string>

#include "model/model.h"

namespace kestrova::bench {

constexpr int kSystemFunctions = 500;

inline CFunction* AddFunction(CProject& project, const std::string& name, int hardware) {
    auto* f = new CFunction;
    f->fname = name;
    f->hardware = hardware;
    project.AddFunction(f);
    return f;
}

inline void AddParameters(CFunction& f) {
    const char* names[] = {"input", "count", "result", "buffer"};
    for (int p = 0; p < 4; ++p) {
        auto* q = new CParameter;
        q->pname = names[p];
        q->asterix = p >= 2 ? 1 : 0;
        q->byvalue = p >= 2 ? 0 : 1;
        q->link.dir = p == 2 ? 2 : p == 3 ? 3 : 1;
        q->pplace = ++f.nbparameter;
        f.AppendParameter(q);
    }
}

inline void BuildSystem(CProject& root) {
    root.projname = "root";
    for (int i = 0; i < kSystemFunctions; ++i) {
        const std::string name = "function_" + std::to_string(i);
        CFunction* f = AddFunction(root, name, i % 5 == 0 ? 0 : 1);
        AddParameters(*f);
        if (i % 10 == 1) {
            f->onnios = 1;
            f->subproject = new CProject;
            f->subproject->projname = name;
            AddFunction(*f->subproject, name + "_step", 0);
            AddParameters(*AddFunction(*f->subproject, name + "_block", 1));
        }
    }
}

}  // namespace kestrova::bench

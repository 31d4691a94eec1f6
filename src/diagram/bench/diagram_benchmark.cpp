// How long a full refresh's layout and drawing take for a large system: 500 functions on the main
// processor, every fifth one software, the others hardware blocks and slaves with four parameters
// each, every tenth a slave running two functions of its own. Drawn on the fixed-metrics surface
// with recording off, so the number is the diagram's, not the recorder's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "diagram/diagram.h"
#include "model/model.h"

namespace {

using namespace kestrova;

constexpr int kFunctions = 500;

CFunction* AddFunction(CProject& project, const std::string& name, int hardware) {
    auto* f = new CFunction;
    f->fname = name;
    f->hardware = hardware;
    project.AddFunction(f);
    return f;
}

void AddParameters(CFunction& f) {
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

void BuildSystem(CProject& root) {
    root.projname = "root";
    for (int i = 0; i < kFunctions; ++i) {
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

void LayoutAndDraw(benchmark::State& state) {
    CProject root;
    CMemory memory;
    BuildSystem(root);
    FixedMetricsSurface surface;
    surface.SetRecording(false);
    for (auto _ : state) {
        const std::optional<Size> area = LayoutDiagram(&root, &memory, surface);
        benchmark::DoNotOptimize(area);
        root.Draw(surface, 1);
        memory.Draw(surface, 2);
    }
}
BENCHMARK(LayoutAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

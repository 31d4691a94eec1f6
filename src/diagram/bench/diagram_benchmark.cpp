// How long a full refresh's layout and drawing take for a large system (benchmark_system.h),
// drawn on the fixed-metrics surface with recording off, so the number is the diagram's, not the
// recorder's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmark_system.h"
#include "diagram/diagram.h"

namespace {

using namespace kestrova;

using bench::BuildSystem;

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

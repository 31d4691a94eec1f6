#!/usr/bin/env bash
# Builds the benchmarks in a Release build of their own (build-bench) and runs every paired
# measure of the README's "Performance" section, then the diagram's Google Benchmark.
#   scripts/bench.sh [PAIRS]
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-7}

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench --target kestrova-batch cfront_parse_benchmark gui_benchmark >/dev/null

src/cfront/bench/versus_gcc.sh build-bench "$pairs"
src/template/bench/versus_jinja.sh build-bench "$pairs"
src/generate/bench/versus_cp.sh build-bench "$pairs"
src/gui/bench/first_paint.sh build-bench "$pairs"
QT_QPA_PLATFORM=offscreen build-bench/src/gui/bench/gui_benchmark \
  --benchmark_filter='LayoutAndPaintOnImage|ViewRefresh' 2>/dev/null

#!/usr/bin/env bash
# The window's start as a user meets it: a new process from its start to the first paint of the
# diagram of the demo example, against a new process showing a bare QMainWindow, on the offscreen
# platform.
#   first_paint.sh BUILD_DIR [PAIRS]     (BUILD_DIR configured with -DKESTROVA_BUILD_BENCHMARKS=ON)
source "$(dirname "$0")/../../../scripts/bench/setup.sh" paint 11 "$@"
export QT_QPA_PLATFORM=offscreen
cp "$repo/examples/demo/demo.c" "$repo/examples/demo/demo.kpr" "$work/"
bench="$build/src/gui/bench/gui_benchmark"
paired \
  --label "first paint of the demo, new process, vs a bare QMainWindow" \
  -- "$bench" --first-paint-process "$work/demo.kpr" -- "$bench" --first-paint-process

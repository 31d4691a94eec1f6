#!/usr/bin/env bash
# The window's start as a user meets it: a new process from its start to the first paint of the
# diagram of the demo example, against a new process showing a bare QMainWindow, on the offscreen
# platform.
#   first_paint.sh BUILD_DIR [PAIRS]     (BUILD_DIR configured with -DKESTROVA_BUILD_BENCHMARKS=ON)
set -euo pipefail
build=$(cd "$1" && pwd)
pairs=${2:-11}
repo=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-paint-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KESTROVA_DIR="$repo/installation" QT_QPA_PLATFORM=offscreen
cp "$repo/examples/demo/demo.c" "$repo/examples/demo/demo.kpr" "$work/"
bench="$build/src/gui/bench/gui_benchmark"
python3 "$repo/scripts/bench/paired.py" --pairs "$pairs" \
  --label "first paint of the demo, new process, vs a bare QMainWindow" \
  -- "$bench" --first-paint-process "$work/demo.kpr" -- "$bench" --first-paint-process

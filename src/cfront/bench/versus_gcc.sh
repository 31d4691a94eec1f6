#!/usr/bin/env bash
# The C parse as a user meets it, a new process on the 4 MB benchmark source (the source and its
# header written by parse_benchmark): kestrova-batch --dump-program against gcc -fsyntax-only,
# and the parse's peak memory.
#   versus_gcc.sh BUILD_DIR [PAIRS]      (BUILD_DIR configured with -DKESTROVA_BUILD_BENCHMARKS=ON)
set -euo pipefail
build=$(cd "$1" && pwd)
pairs=${2:-7}
repo=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-parse-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KESTROVA_DIR="$repo/installation"

"$build/src/cfront/bench/cfront_parse_benchmark" --write-source "$work/bench.c" >/dev/null
python3 "$repo/scripts/bench/paired.py" --pairs "$pairs" --memory \
  --label "--dump-program of 4 MB vs gcc -fsyntax-only" \
  -- "$build/src/batch/kestrova-batch" --dump-program "$work/bench.c" \
  -- gcc -fsyntax-only "$work/bench.c"

#!/usr/bin/env bash
# The C parse as a user meets it, a new process on the 4 MB benchmark source (the source and its
# header written by parse_benchmark): kestrova-batch --dump-program against gcc -fsyntax-only,
# and the parse's peak memory; then the same on the megabyte of nested macros.
#   versus_gcc.sh BUILD_DIR [PAIRS]      (BUILD_DIR configured with -DKESTROVA_BUILD_BENCHMARKS=ON)
source "$(dirname "$0")/../../../scripts/bench/setup.sh" parse 7 "$@"

"$build/src/cfront/bench/cfront_parse_benchmark" --write-source "$work/bench.c" >/dev/null
paired --memory \
  --label "--dump-program of 4 MB vs gcc -fsyntax-only" \
  -- "$build/src/batch/kestrova-batch" --dump-program "$work/bench.c" \
  -- gcc -fsyntax-only "$work/bench.c"

"$build/src/cfront/bench/cfront_parse_benchmark" --write-macro-source "$work/macros.c" >/dev/null
paired --memory \
  --label "--dump-program of 1 MB of nested macros vs gcc -fsyntax-only" \
  -- "$build/src/batch/kestrova-batch" --dump-program "$work/macros.c" \
  -- gcc -fsyntax-only "$work/macros.c"

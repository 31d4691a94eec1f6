#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. With --sanitize: the sanitizer build.
# With --tsan: the flow tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh "$@"

build_dir=build
[ "${1:-}" = "--sanitize" ] && build_dir=build-sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test_dir=$build_dir
if [ "${1:-}" = "--tsan" ]; then
  test_dir=build-tsan/tests/flow
fi
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$test_dir" --output-on-failure -j "$(nproc)"

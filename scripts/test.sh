#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. With --sanitize: the sanitizer build.
# With --tsan: the tests of the threaded code (flow, core) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh "$@"

build_dir=build
[ "${1:-}" = "--sanitize" ] && build_dir=build-sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test_dirs=("$build_dir")
if [ "${1:-}" = "--tsan" ]; then
  test_dirs=(build-tsan/tests/flow build-tsan/tests/core)
fi
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for test_dir in "${test_dirs[@]}"; do
  ctest --test-dir "$test_dir" --output-on-failure -j "$(nproc)"
done

#!/usr/bin/env bash
# Configures and builds Kestrova. With --sanitize: an AddressSanitizer and UBSan build of its own.
# With --tsan: a ThreadSanitizer build of its own, of the tests of the threaded code (flow, core).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON)
fi

build_targets=()
if [ "${1:-}" = "--tsan" ]; then
  build_dir=build-tsan
  cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_TSAN=ON)
  build_targets=(--target flow_tests core_tests)
fi

cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" "${build_targets[@]}" -- -k 0

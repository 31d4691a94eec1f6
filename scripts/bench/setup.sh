# Sourced by the bench scripts beside the code: source setup.sh NAME DEFAULT_PAIRS BUILD_DIR [PAIRS]
# Sets build (absolute), pairs, repo, and work (a scratch folder removed on exit), exports the
# repository's installation as KESTROVA_DIR, and offers paired, the interleaved timer.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $(basename "$0") BUILD_DIR [PAIRS]   (BUILD_DIR a Release build configured with" \
    "-DKESTROVA_BUILD_BENCHMARKS=ON)" >&2
  exit 2
fi
build=$(cd "$3" && pwd)
pairs=${4:-$2}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-$1-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export KESTROVA_DIR="$repo/installation"

paired() { python3 "$repo/scripts/bench/paired.py" --pairs "$pairs" "$@"; }

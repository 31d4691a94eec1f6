#!/usr/bin/env bash
# How fast the co-simulation runs: a program that makes 10,000 calls of a hardware block, one
# with a value and one with an array through the shared memory. Prints the run's wall time and
# the simulated cycles per second. Usage: cosim_bench.sh BATCH [CALLS]
set -euo pipefail
batch=$(realpath "$1")
calls=${2:-10000}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
export KESTROVA_DIR="$source_dir/installation"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/bench.c" <<C
#include <stdio.h>

void add(int a, int *sum)
{
    *sum = *sum + a;
}

void smooth(int v[4])
{
    v[1] = (v[0] + v[2]) / 2;
}

int main(void)
{
    int sum = 0, i;
    int v[4] = {1, 2, 3, 4};
    for (i = 0; i < $calls / 2; i++) {
        add(i % 7, &sum);
        smooth(v);
    }
    printf("%d %d\n", sum, v[1]);
    return 0;
}
C
"$batch" --save "$work/bench.kpr" "$work/bench.c" >/dev/null 2>&1
sed -i -e 's/(hardware 0)/(hardware 1)/' -e 's/(sharedram 0)/(sharedram 1)/' "$work/bench.kpr"
awk '/\(pname v\)/ { v = 1 } v && /\(addr 0\)/ { sub(/\(addr 0\)/, "(addr 1)"); v = 0 } { print }' \
  "$work/bench.kpr" >"$work/bench.kpr.new" && mv "$work/bench.kpr.new" "$work/bench.kpr"
"$batch" --vhdl --c "$work/bench.kpr" >/dev/null 2>&1
start=$(date +%s.%N)
"$batch" --cosim "$work/bench.kpr" 2>"$work/report" >"$work/out"
end=$(date +%s.%N)
echo "output: $(cat "$work/out")"
sed -n "/Co-simulation profile/,/Simulated/p" "$work/report"
echo "wall time of --cosim (generation, analysis, compilation and simulation): $(echo "$end - $start" | bc) s"

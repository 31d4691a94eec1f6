#!/usr/bin/env bash
# The co-simulation as a user meets it: hardware written by hand, a block written wrong, a block
# that never ends, VHDL that does not analyse, a program that crashes, and a waveform.
set -uo pipefail
batch=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/tests/support/command_line_checks.sh"
export KESTROVA_DIR="$source_dir/installation"
cd "$work" || exit 1

cosim_section() {  # what the co-simulation reported, without the generation's log
  sed -n '/Starting the co-simulation/,$p' "$work/err"
}

cp -r "$source_dir/examples/dsp" "$work/dsp"
gcc -w -o "$work/dsp/original" "$work/dsp/dsp.c" && "$work/dsp/original" >"$work/dsp/original.out"
check "dsp: generate" 0 "$batch" --vhdl "$work/dsp/dsp.kpr"
hardware=$work/dsp/vhdl_dir/functions_dir
cp "$hardware/mix.vhd" "$work/mix_skeleton.vhd"
cp "$hardware/accumulate.vhd" "$work/accumulate_skeleton.vhd"
cp "$hardware/scale.vhd" "$work/scale_skeleton.vhd"

# The dsp's hardware written by hand: no model is left, and every call matches the software.
cp "$source_dir"/tests/cosim/dsp_hardware/*.vhd "$hardware/"
check "dsp by hand" 0 "$batch" --cosim --check --wave "$work/dsp.ghw" "$work/dsp/dsp.kpr"
expect_same "dsp by hand: output" "$work/out" "$(cat "$work/dsp/original.out")"
grep -q "runs as a model" "$work/err" && fail "dsp by hand: a function ran as a model"
expect_in "dsp by hand: profile" "$work/err" "processor checksum:"
[ "$(head -c 8 "$work/dsp.ghw" 2>/dev/null)" = "GHDLwave" ] || fail "dsp: no GHW waveform"
# GTKWave opens it and finds the main bus and every block's start.
cat >"$work/signals.tcl" <<'TCL'
for {set i 0} {$i < [gtkwave::getNumFacs]} {incr i} { puts "signal [gtkwave::getFacName $i]" }
gtkwave::/File/Quit
TCL
timeout 120 xvfb-run -a gtkwave -S "$work/signals.tcl" "$work/dsp.ghw" >"$work/signals" 2>&1
for signal in cosim_tb.root_address cosim_tb.root_readdata scale_block.start_i \
  mix_block.done_o accumulate_block.start_i; do
  expect_in "dsp: waveform" "$work/signals" "$signal"
done
cosim_section | grep -v "clock cycles in" >"$work/first.profile"

# The same project gives the same cycles on every run.
check "dsp again" 0 "$batch" --cosim "$work/dsp/dsp.kpr"
cosim_section | grep -v "clock cycles in" >"$work/second.profile"
cmp -s "$work/first.profile" "$work/second.profile" || {
  fail "dsp: two runs differ"
  diff "$work/first.profile" "$work/second.profile"
}

# A block written wrong: the skeleton of mix, edited to give its first input as the sum. The
# first call mixes scale(3) = 4 with -1.
sed 's/  p_sum_o <= (others => .0.);/  p_sum_o <= p_a_i;/' "$work/mix_skeleton.vhd" >"$hardware/mix.vhd"
grep -q "p_sum_o <= p_a_i;" "$hardware/mix.vhd" || fail "the mix skeleton changed"
check "wrong mix, checked" 4 "$batch" --cosim --check "$work/dsp/dsp.kpr"
expect_in "wrong mix: message" "$work/err" \
  "mix call 1: parameter sum, word 0: the hardware gave 4, the software 3"
check "wrong mix, unchecked" 0 "$batch" --cosim "$work/dsp/dsp.kpr"
cmp -s "$work/out" "$work/dsp/original.out" && fail "wrong mix: the output did not change"
cp "$source_dir/tests/cosim/dsp_hardware/mix.vhd" "$hardware/mix.vhd"

# A block that never ends.
sed 's/done <= start_i;/done <= '"'"'0'"'"';/' "$work/accumulate_skeleton.vhd" >"$hardware/accumulate.vhd"
check "hanging block" 4 "$batch" --cosim --cycles 300 "$work/dsp/dsp.kpr"
expect_in "hanging block: message" "$work/err" \
  "accumulate (call 1) did not end within 300 cycles; its registers read STATUS 0x0002"
cp "$source_dir/tests/cosim/dsp_hardware/accumulate.vhd" "$hardware/accumulate.vhd"

# VHDL that does not analyse: the message names the file and the line.
sed 's/^end architecture rtl;/end architecture rtl/' "$source_dir/tests/cosim/dsp_hardware/scale.vhd" \
  >"$hardware/scale.vhd"
check "broken VHDL" 4 "$batch" --cosim "$work/dsp/dsp.kpr"
expect_in "broken VHDL: message" "$work/err" "scale.vhd:"
cp "$source_dir/tests/cosim/dsp_hardware/scale.vhd" "$hardware/scale.vhd"

# A main program that crashes after a call of a hardware block.
mkdir -p "$work/crash"
cat >"$work/crash/crash.c" <<'C'
#include <signal.h>
#include <stdio.h>

void twice(int a, int *b)
{
    *b = 2 * a;
}

int main(void)
{
    int b = 0;
    twice(21, &b);
    printf("%d\n", b);
    fflush(stdout);
    raise(SIGSEGV);
    return 0;
}
C
check "crash: project" 0 "$batch" --save "$work/crash/crash.kpr" "$work/crash/crash.c"
sed -i 's/(hardware 0)/(hardware 1)/' "$work/crash/crash.kpr"
check "crash" 4 "$batch" --cosim "$work/crash/crash.kpr"
expect_same "crash: output before the crash" "$work/out" "42"
expect_in "crash: message" "$work/err" "the program of processor root crashed (signal 11"

# A project in a folder whose name a shell or VHDL would misread; one that GHDL cannot record
# is refused with the reason.
odd="$work/an odd 'folder; \$(name)"
mkdir -p "$odd"
cp "$source_dir"/examples/demo/demo.* "$odd/"
gcc -w -o "$work/demo_original" "$odd/demo.c" && "$work/demo_original" >"$work/demo.out"
check "odd folder" 0 "$batch" --cosim --check "$odd/demo.kpr"
expect_same "odd folder: output" "$work/out" "$(cat "$work/demo.out")"
quoted="$work/a \"quoted\" folder"
mkdir -p "$quoted"
cp "$source_dir"/examples/demo/demo.* "$quoted/"
check "quoted folder" 4 "$batch" --cosim "$quoted/demo.kpr"
expect_in "quoted folder: message" "$work/err" "it cannot run in a folder whose path holds a double quote"

# Ended by a signal, the co-simulation ends its simulation and its programs.
mkdir -p "$work/loop"
cat >"$work/loop/loop.c" <<'C'
void twice(int a, int *b)
{
    *b = 2 * a;
}

int main(void)
{
    int b = 0;
    for (;;)
        twice(b & 7, &b);
}
C
check "loop: project" 0 "$batch" --save "$work/loop/loop.kpr" "$work/loop/loop.c"
sed -i 's/(hardware 0)/(hardware 1)/' "$work/loop/loop.kpr"
"$batch" --cosim "$work/loop/loop.kpr" >/dev/null 2>&1 &
batch_pid=$!
for _ in $(seq 100); do
  pgrep -f "$work/loop/cosim_dir/root.program" >/dev/null && break
  sleep 0.1
done
pgrep -f "$work/loop/cosim_dir/root.program" >/dev/null || fail "loop: the program never ran"
kill -TERM "$batch_pid"
wait "$batch_pid" 2>/dev/null
for _ in $(seq 50); do
  pgrep -f "$work/loop/cosim_dir" >/dev/null || break
  sleep 0.1
done
if pgrep -f "$work/loop/cosim_dir" >/dev/null; then
  fail "loop: processes outlived the co-simulation: $(pgrep -af "$work/loop/cosim_dir")"
  pkill -KILL -f "$work/loop/cosim_dir"
fi

# A project of one hardware function, made from the C text given on standard input.
project() {  # project NAME [ONNIOS]
  mkdir -p "$work/$1"
  cat >"$work/$1/$1.c"
  check "$1: project" 0 "$batch" --save "$work/$1/$1.kpr" "$work/$1/$1.c"
  sed -i -e 's/(hardware 0)/(hardware 1)/' -e "s/(onnios 0)/(onnios ${2:-0})/" "$work/$1/$1.kpr"
}

# The programs' output behaves as it does outside: a reader that goes away ends the program.
project talker <<'C'
#include <stdio.h>
void twice(int a, int *b) { *b = 2 * a; }
int main(void)
{
    int b = 0;
    twice(1, &b);
    for (;;)
        printf("%d\n", b);
}
C
timeout 60 bash -c "'$batch' --cosim '$work/talker/talker.kpr' 2>/dev/null | head -2" >"$work/out"
[ $? -eq 124 ] && fail "talker: the co-simulation went on writing to a closed pipe"
expect_same "talker: output" "$work/out" "$(printf '2\n2')"

# One co-simulation at a time in a project; the logs are written anew, never through a link.
echo outside >"$work/outside.txt"
ln -sf "$work/outside.txt" "$work/dsp/cosim_dir/simulation.log"
"$batch" --cosim "$work/dsp/dsp.kpr" >/dev/null 2>"$work/first.err" &
first=$!
sleep 0.3
check "a second run at once" 4 "$batch" --cosim "$work/dsp/dsp.kpr"
expect_in "a second run at once: message" "$work/err" "a co-simulation already runs in"
wait "$first" || fail "the first run failed: $(cat "$work/first.err")"
expect_same "a log link" "$work/outside.txt" "outside"

# A slave processor's program that ends, and a model whose function ends its program, are
# named; a slave that computes for ever is ended by the time limit.
project quitter 1 <<'C'
#include <stdlib.h>
void work(int a, int *b) { if (a == 2) exit(9); *b = a; }
int main(void) { int b = 0, i; for (i = 0; i < 4; i++) work(i, &b); return b; }
C
check "a slave that ends" 4 "$batch" --cosim "$work/quitter/quitter.kpr"
expect_in "a slave that ends: message" "$work/err" "the program of slave processor work ended"
project leaver <<'C'
#include <stdlib.h>
void work(int a, int *b) { if (a == 2) exit(7); *b = a; }
int main(void) { int b = 0, i; for (i = 0; i < 4; i++) work(i, &b); return b; }
C
check "a model that ends its program" 4 "$batch" --cosim "$work/leaver/leaver.kpr"
expect_in "a model that ends its program: message" "$work/err" \
  "the program that computes work ended during its call"
project spinner 1 <<'C'
void work(int a, int *b) { for (;;) *b = a; }
int main(void) { int b = 0; work(1, &b); return b; }
C
check "a slave computing for ever" 4 "$batch" --cosim --timeout 3 "$work/spinner/spinner.kpr"
expect_in "a slave computing for ever: message" "$work/err" "still running after 3 s"
project recursive <<'C'
void fact(int n, int *r) { int s = 1; if (n > 1) fact(n - 1, &s); *r = n * s; }
int main(void) { int r = 0; fact(4, &r); return r == 24 ? 0 : 1; }
C
check "a block that calls itself" 4 "$batch" --cosim --timeout 60 "$work/recursive/recursive.kpr"
expect_in "a block that calls itself: message" "$work/err" "fact calls itself"
check "a wave into a folder" 2 "$batch" --cosim --wave "$work" "$work/spinner/spinner.kpr"

finish co-simulation

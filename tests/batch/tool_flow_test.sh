#!/usr/bin/env bash
# The whole flow from the command line with the stand-in tools: generate, compile, synthesize,
# place and route, and run, on examples with hardware blocks, slave processors and a subsystem.
set -uo pipefail
batch=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/tests/support/command_line_checks.sh"
source "$source_dir/scripts/stand-in-env.sh"
export KESTROVA_DIR="$source_dir/installation"
cd "$work" || exit 1

# Starts the board's end of a serial line; sets $port and $reader.
start_board() {
  rm -f "$work/stop" "$work/received"
  coproc BOARD { python3 "$source_dir/tests/support/pty_reader.py" "$work/received" "$work/stop"; }
  read -r port <&"${BOARD[0]}"
}

stop_board() {
  touch "$work/stop"
  wait "$BOARD_PID"
}

# flow NAME EXAMPLE SLAVE-SRECS...: the whole flow on a copy of the example; the slave programs
# must arrive on the serial line in the order given, and the main program must print what the
# original program prints.
flow() {
  local name=$1 example=$2
  shift 2
  rm -rf "$work/$name"
  cp -r "$source_dir/examples/$example" "$work/$name"
  start_board
  check "$name" 0 "$batch" --vhdl --c --compile --synthesize --route --run --port "$port" \
    "$work/$name/$example.kpr" </dev/null
  stop_board
  local project="$work/$name"
  for file in vhdl_dir/system.edf quartus_dir/reference_design_16.csf.htm \
              c_dir/src/$example.srec "$@"; do
    [ -s "$project/$file" ] || fail "$name: $file missing"
  done
  local expected="$work/$name.expected"
  : >"$expected"
  for srec in "$@"; do
    cat "$project/$srec" >>"$expected"
  done
  cmp -s "$expected" "$work/received" ||
    fail "$name: the slave programs did not arrive byte for byte ($(stat -c %s "$work/received") of $(stat -c %s "$expected") bytes)"
  gcc -o "$work/$name.original" "$project/$example.c" &&
    "$work/$name.original" >"$work/$name.original.out"
  cat "$work/$name.original.out" >"$work/$name.want"
  # What the main program printed: the lines after nios-run's own, up to the log's banner of the
  # step's end (the runner's report goes to standard error).
  tr -d '\r' <"$work/out" |
    awk 'found && /^[*]+$/ && length($0) == 60 { exit } found { print } /running .*[.]host$/ { found = 1 }' |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/$name.got"
  expect_in "$name: the run's end" "$work/out" "Run on board finished: it succeeded"
  if ! cmp -s "$work/$name.got" "$work/$name.want"; then
    fail "$name: the main program's output differs from the original's"
    diff "$work/$name.got" "$work/$name.want" | head
  fi
}

# demo: a hardware block and a slave processor running a further function (a subsystem).
flow demo demo c_dir/ctl/src/ctl.srec
for netlist in filter step; do
  [ -s "$work/demo/vhdl_dir/functions_dir/$netlist.edf" ] || fail "demo: $netlist.edf missing"
  [ -s "$work/demo/quartus_dir/$netlist.edf" ] || fail "demo: $netlist.edf not in quartus_dir"
done
# dsp: three hardware blocks, one by reference through the shared memory, and a slave processor.
flow dsp dsp c_dir/checksum/src/checksum.srec

# A folder whose name holds what Tcl, a shell or GHDL's library would act on: nothing runs, every
# step works.
hostile=$'x} [exec touch pwned] {y $HOME "q" \\ ; `touch pwned` caf\xc3\xa9\nz]'
rm -rf "$work/hostile" && mkdir -p "$work/hostile" && cp -r "$source_dir/examples/demo" "$work/hostile/$hostile"
(cd "$work/hostile" && "$batch" --vhdl --c --compile --synthesize --route "$hostile/demo.kpr" \
   </dev/null >"$work/out" 2>"$work/err") || { fail "hostile folder name: the flow"; cat "$work/err"; }
[ -z "$(find "$work" -name pwned)" ] || fail "hostile folder name: a command in it ran"
for file in vhdl_dir/system.edf quartus_dir/reference_design_16.csf.htm c_dir/src/demo.srec; do
  [ -s "$work/hostile/$hostile/$file" ] || fail "hostile folder name: $file missing"
done

# Place and route before any synthesis: the netlist is missing.
rm -rf "$work/early" && cp -r "$source_dir/examples/demo" "$work/early"
check route-first 4 "$batch" --vhdl --route "$work/early/demo.kpr" </dev/null
expect_in route-first "$work/err" "system.edf does not exist. Routing cancelled."

# A program that no longer compiles is a failed compilation, though the script ends on a prompt.
rm -rf "$work/broken" && cp -r "$source_dir/examples/demo" "$work/broken"
check broken-generate 0 "$batch" --vhdl --c "$work/broken/demo.kpr"
echo 'this is not C' >>"$work/broken/c_dir/src/demo.c"
check broken-compile 4 "$batch" --compile "$work/broken/demo.kpr" </dev/null
expect_in broken-compile "$work/err" "Error with compilation"

finish tool-flow

#!/usr/bin/env bash
# The generated VHDL of every example and fixture, checked with the tools an engineer would
# use on it: each system analyses and elaborates under strict VHDL-93 with unbound components
# as errors, and testbenches drive generated systems over the documented bus.
set -uo pipefail
batch=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/tests/support/command_line_checks.sh"
# The projects name their C files relatively, from their own folder: each copy generates into
# itself, from any current directory, and nothing is written in the sources.
cd "$work" || exit 1
export KESTROVA_DIR="$source_dir/installation"
benches="$source_dir/tests/generate/vhdl"
ghdl_flags=(--std=93 -Werror=binding)

# generate NAME SOURCE-FOLDER: a copy of the project in $work/NAME, its VHDL generated.
generate() {
  rm -rf "$work/$1"
  cp -r "$2" "$work/$1"
  check "$1: generate" 0 "$batch" --vhdl "$work/$1/$1.kpr"
  [ -s "$work/$1/vhdl_dir/files_to_synthesize.txt" ] || fail "$1: no files_to_synthesize.txt"
}

# files NAME: the files to synthesize, one a line.
files() {
  cat "$work/$1/vhdl_dir/files_to_synthesize.txt"
}

# analyse NAME [REPLACE-FROM REPLACE-BY]...: every listed file, in its order, into the library
# $work/NAME.lib; a listed file can be replaced by one of the testbench folder.
analyse() {
  local name=$1 lib="$work/$1.lib" file
  shift
  rm -rf "$lib" && mkdir -p "$lib"
  local list
  list=$(files "$name")
  while [ $# -ge 2 ]; do
    list=$(sed "s|^.*/$1\$|$benches/$2|" <<<"$list")
    shift 2
  done
  while read -r file; do
    ghdl -a "${ghdl_flags[@]}" --workdir="$lib" "$file" >"$work/ghdl.log" 2>&1 ||
      { fail "$name: analysis of $file"; cat "$work/ghdl.log"; return 1; }
  done <<<"$list"
}

elaborate() {  # elaborate NAME UNIT
  ghdl -e "${ghdl_flags[@]}" --workdir="$work/$1.lib" "$2" >"$work/ghdl.log" 2>&1 ||
    { fail "$1: elaboration of $2"; cat "$work/ghdl.log"; return 1; }
}

bench() {  # bench NAME TESTBENCH: analyse, elaborate and run a testbench on library NAME
  ghdl -a "${ghdl_flags[@]}" --workdir="$work/$1.lib" "$benches/tb_bus.vhd" "$benches/$2.vhd" \
    >"$work/ghdl.log" 2>&1 || { fail "$2: analysis"; cat "$work/ghdl.log"; return 1; }
  elaborate "$1" "$2" || return 1
  ghdl -r "${ghdl_flags[@]}" --workdir="$work/$1.lib" "$2" --assert-level=error \
    >"$work/run.log" 2>&1 ||
    { fail "$2: run"; cat "$work/run.log"; return 1; }
  expect_in "$2" "$work/run.log" "$2 passed"
}

# A project file with 127 hardware functions of 0 to 4 parameters of every direction: the
# largest project the bus has slots for.
wide_project() {
  mkdir -p "$work/wide_src"
  printf 'int main(void) { return 0; }\n' >"$work/wide_src/wide.c"
  {
    printf '\r\n(project \r\n\t(version 1.0) \r\n\t(c_file %s) \r\n\t(dir %s) \r\n' \
      "$work/wide/wide.c" "$work/wide/"
    printf '\t(vhdl_dir %s) \r\n\t(sharedram 1) \r\n\t(projname root)' "$work/wide/vhdl_dir/"
    local f p
    for f in $(seq 1 127); do
      printf ' \r\n\t(function \r\n\t\t(fname f%d) \r\n\t\t(number 1) \r\n\t\t(fplace 0) ' "$f"
      printf '\r\n\t\t(hardware 1) \r\n\t\t(onnios %d) \r\n\t\t(subsystem 0) ' $((f % 5 == 0))
      printf '\r\n\t\t(sharedram 1) \r\n\t\t(nbparameter %d)' $((f % 5))
      for p in $(seq 1 $((f % 5))); do
        printf ' \r\n\t\t(parameter \r\n\t\t\t(pname p%d) \r\n\t\t\t(size 16) ' "$p"
        printf '\r\n\t\t\t(dir %d) \r\n\t\t\t(addr %d) \r\n\t\t\t(asterix 1) \r\n\t\t\t(pplace 1))' \
          $(((f + p) % 3 + 1)) $((p % 2))
      done
      printf ')'
    done
    printf ')'
  } >"$work/wide_src/wide.kpr"
}

# Every example and fixture: generated, analysed in the listed order, the system elaborated.
wide_project
for project in examples/demo examples/dsp examples/plain tests/generate/data/nested \
  tests/generate/data/adder tests/generate/data/adder_ref tests/generate/vhdl/memory wide_src; do
  name=$(basename "$project")
  [ "$name" = wide_src ] && { project="$work/wide_src"; name=wide; } || project="$source_dir/$project"
  generate "$name" "$project" || continue
  list=$(files "$name")
  [ "$(sort <<<"$list" | uniq -d)" = "" ] || fail "$name: a file listed twice"
  while read -r file; do
    [ -f "$file" ] || fail "$name: listed $file does not exist"
  done <<<"$list"
  analyse "$name" && elaborate "$name" system
done

# What the plain example (nothing outside the main processor) and the synthesis script hold.
expect_in "plain: no functions controller" "$work/plain/vhdl_dir/root_functions_block.vhd" \
  "only slot 0 answers"
expect_in "dsp: the folder, as one Tcl word" "$work/dsp/vhdl_dir/system_script.tcl" \
  "set project_vhdl_dir \"$work/dsp/vhdl_dir/\""
expect_in "dsp: netlist of a hardware block" "$work/dsp/vhdl_dir/system_script.tcl" \
  'write -format edif "${project_vhdl_dir}functions_dir/scale.edf"'
expect_in "dsp: netlist of the system" "$work/dsp/vhdl_dir/system_script.tcl" \
  'write -format edif "${project_vhdl_dir}system.edf"'
if grep -q "checksum.edf" "$work/dsp/vhdl_dir/system_script.tcl"; then
  fail "dsp: a slave processor got a netlist of its own"
fi
expect_in "wide: slots of 127 functions" "$work/wide/vhdl_dir/files_to_synthesize.txt" \
  "mux128_16.vhd"
for name in demo dsp nested wide; do
  tclsh <<<"foreach c {load_library clean_all read present_design optimize write} {
      proc \$c args {}
    }
    source {$work/$name/vhdl_dir/system_script.tcl}" ||
    fail "$name: system_script.tcl is not valid Tcl"
  if grep -rlq $'\r' "$work/$name/vhdl_dir"; then
    fail "$name: a generated file has CR LF line ends: $(grep -rl $'\r' "$work/$name/vhdl_dir")"
  fi
done

# The data sheet's commands as they stand, in the VHDL folder.
(
  cd "$work/demo/vhdl_dir" &&
    ghdl -a --std=93 -Werror=binding $(cat files_to_synthesize.txt) &&
    ghdl -e --std=93 -Werror=binding system
) >"$work/ghdl.log" 2>&1 || { fail "demo: the data sheet's ghdl commands"; cat "$work/ghdl.log"; }
# And the README's, from the project's folder.
(
  cd "$work/dsp" && ghdl -a --std=93 $(cat vhdl_dir/files_to_synthesize.txt) &&
    ghdl -e --std=93 system
) >"$work/ghdl.log" 2>&1 || { fail "dsp: the README's ghdl commands"; cat "$work/ghdl.log"; }

# What a by-reference parameter gives its hardware block: an address register whatever its
# direction, and the length of its region from the parameter tree.
expect_in "memory: lift's out parameter by reference has an input" \
  "$work/memory/vhdl_dir/functions_dir/lift.vhd" "p_to_i : in"
expect_in "memory: the length of drop's region" "$work/memory/vhdl_dir/root_functions_block.vhd" \
  "drop_words_to <= std_logic_vector(to_unsigned(1, 16));"

# Testbenches: adders in place of the skeletons, the mailbox from both sides, stand-in cores,
# slave processors served from outside system, two blocks sharing the memory.
analyse adder add.vhd add_function.vhd && bench adder tb_adder
analyse adder_ref addto.vhd addto_function.vhd && bench adder_ref tb_adder_ref
bench dsp tb_mailbox
bench nested tb_standin
bench demo tb_slave_bus
bench nested tb_nested_slaves
analyse memory lift.vhd lift_function.vhd drop.vhd drop_function.vhd && bench memory tb_memory

# The memory system, its blocks included, synthesised for two FPGA families as an engineer
# would: GHDL to Verilog, then Yosys. Each must build without latches and map the shared
# memory onto the family's block RAM.
synthesise() {  # synthesise FAMILY-COMMAND BLOCK-RAM-CELL
  local log="$work/yosys.log" stats="$work/yosys.stat"
  yosys -q -l "$log" -p "read_verilog $work/system.v; $1; flatten; tee -q -o $stats stat" \
    >/dev/null 2>&1 || { fail "$1: yosys"; tail -5 "$log"; return 1; }
  grep -q " $2 " "$stats" || { fail "$1: the shared memory is not in $2 cells"; cat "$stats"; }
  if grep -Eiq "latch|LDCE|LDPE" "$stats"; then
    fail "$1: latches"
    cat "$stats"
  fi
}
if ghdl --synth "${ghdl_flags[@]}" --workdir="$work/memory.lib" --out=verilog system \
  >"$work/system.v" 2>"$work/ghdl.log"; then
  synthesise "synth_intel -family cycloneiv -top system" altsyncram
  synthesise "synth_xilinx -top system" RAMB18E1
else
  fail "memory: ghdl --synth"
  cat "$work/ghdl.log"
fi

finish generated-vhdl

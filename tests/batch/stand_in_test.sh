#!/usr/bin/env bash
# The stand-in tools on their own: each says first what it stands in for, and bad input ends it
# with a message naming the file and a non-zero code.
set -uo pipefail
source_dir=$(realpath "$2")
source "$source_dir/tests/support/command_line_checks.sh"
tools="$source_dir/installation/stand-in"
cd "$work" || exit 1

first_line() {  # first_line NAME TEXT: the tool's first line of output
  [ "$(head -n 1 "$work/out")" = "$2" ] || fail "$1: first line is '$(head -n 1 "$work/out")'"
}

check build-help 0 "$tools/nios_sdk/bin/nios-build" --help
first_line build-help "nios-build: Kestrova stand-in for the Nios SDK compiler driver (host build with gcc)"
check build-nothing 2 "$tools/nios_sdk/bin/nios-build" -m16
expect_in build-nothing "$work/err" "no C file given"
check build-missing 1 "$tools/nios_sdk/bin/nios-build" -m16 missing.c
expect_in build-missing "$work/err" "$work/missing.c: no such file"
printf 'int main(void) { return undefined; }\n' >"$work/bad.c"
check build-error 1 "$tools/nios_sdk/bin/nios-build" -m16 bad.c
expect_in build-error "$work/err" "bad: compilation failed"
printf '#include <stdio.h>\nint main(void) { puts("ran"); return 0; }\n' >"$work/good.c"
check build 0 "$tools/nios_sdk/bin/nios-build" -m16 good.c
[ -s "$work/good.srec" ] && [ -x "$work/good.host" ] || fail "build: good.srec or good.host missing"

check run 0 "$tools/nios_sdk/bin/nios-run" good.srec
first_line run "nios-run: Kestrova stand-in for the Nios SDK loader (runs the host build)"
expect_in run "$work/out" "ran"
sed -i '2s/..$/00/' "$work/good.srec"
check run-checksum 1 "$tools/nios_sdk/bin/nios-run" good.srec
expect_in run-checksum "$work/err" "good.srec: not a valid S-record file"
check run-missing 1 "$tools/nios_sdk/bin/nios-run" none.srec
expect_in run-missing "$work/err" "none.srec: no such file"

check spectrum-usage 2 "$tools/bin/spectrum" script.tcl
first_line spectrum-usage "spectrum: Kestrova stand-in for Leonardo Spectrum (synthesis with GHDL and Yosys)"
check spectrum-missing 1 "$tools/bin/spectrum" -file "$work/none.tcl"
expect_in spectrum-missing "$work/err" "none.tcl: no such file"
printf 'entity broken is\nend broken;\narchitecture a of broken is begin x <= ; end a;\n' >"$work/broken.vhd"
printf 'clean_all\nread {%s}\npresent_design broken\noptimize\nwrite -format edif {%s}\n' \
  "$work/broken.vhd" "$work/broken.edf" >"$work/broken.tcl"
check spectrum-error 1 "$tools/bin/spectrum" -file "$work/broken.tcl"
expect_in spectrum-error "$work/err" "analysis of $work/broken.vhd failed"
expect_in spectrum-error "$work/exemplar.log" "broken.vhd:3"

check quartus-usage 2 "$tools/bin/quartus_cmd" project
first_line quartus-usage "quartus_cmd: Kestrova stand-in for Quartus place and route (checks the netlists, writes the report)"
mkdir -p "$work/q"
check quartus-no-settings 1 "$tools/bin/quartus_cmd" "$work/q/p" -c "$work/q/p.csf"
expect_in quartus-no-settings "$work/err" "p.csf: No such file or directory"
cp "$source_dir/installation/files/quartus_project_directory/reference_design_16.csf" "$work/q/p.csf"
check quartus-no-netlist 1 "$tools/bin/quartus_cmd" "$work/q/p" -c "$work/q/p.csf"
expect_in quartus-no-netlist "$work/err" "system.edf: No such file or directory"
expect_in quartus-no-netlist "$work/q/p.csf.htm" "Compilation failed"

finish stand-in

#!/usr/bin/env bash
# kestrova-batch --expand and --print-tree as a template author runs them, on the worked example
# demo project placed in a scratch directory.
set -uo pipefail
batch=$1
source_dir=$2
source "$source_dir/tests/support/command_line_checks.sh"

mkdir -p "$work/p"
project="$work/p/"
place_demo_project "$project" "$work/p/demo.kpr"
kpr="$work/p/demo.kpr"

# Trees, name for name and in order
check tree-function 0 "$batch" --print-tree function:filter "$kpr"
expect_same tree-function "$work/out" "fname = filter
number = 1
fplace = 0
onnios = 0
subsystem = 0
sharedram = 0
nbout = 1
nbin = 2
nbparameter = 2
parameter
  pname = a
  size = 16
  dir = 1
  addr = 0
  asterix = 0
  pplace = 1
  words = 1
parameter
  pname = b
  size = 16
  dir = 3
  addr = 1
  asterix = 1
  pplace = 2
  words = 1"
check tree-projectmux 0 "$batch" --print-tree projectmux:root "$kpr"
expect_same tree-projectmux <(grep -v -e '^$' -e Copying -e '     to' "$work/out") "nb = 3
nb2 = 1
size = 16"
check tree-processor 0 "$batch" --print-tree processor:ctl "$kpr"
expect_same tree-processor <(head -7 "$work/out") "filename = nios
version = 1.0
nbfunction = 1
vhdl_dir = ${project}vhdl_dir/
tcl_vhdl_dir = \"${project}vhdl_dir/\"
sharedram = 0
projname = ctl"
check tree-mux 0 "$batch" --print-tree mux:4:8 "$kpr"
expect_same tree-mux "$work/out" "nb = 4
size = 8"

# Expansion, delimiters chosen by the extension or by --delimiters
printf '%%{forall project%%}%%{projname%%}:%%{nbfunction%%}\r\n%%{endforall%%}\r\n' >"$work/list.xtxt"
check expand-system 0 "$batch" --expand "$work/list.xtxt" --tree system --out "$work/list.txt" "$kpr"
expect_same expand-system "$work/list.txt" $'ctl:1\r\nroot:2\r'
printf '{nb}%%{nb%%}' >"$work/mux.xvhd"
check expand-braces 0 "$batch" --expand "$work/mux.xvhd" --tree mux:3:16 --out "$work/m.vhd" "$kpr"
expect_same expand-braces "$work/m.vhd" "3%3"  # the braces pair also reads {nb%}
check expand-percent 0 "$batch" --expand "$work/mux.xvhd" --tree mux:3:16 --out "$work/m.vhd" \
  --delimiters percent "$kpr"
expect_same expand-percent "$work/m.vhd" "{nb}3"
expect_same expand-backup "$work/m.vhd_old" "3%3"

# Failures
printf 'line\n{if nb}\n' >"$work/bad.xvhd"
check expand-error 4 "$batch" --expand "$work/bad.xvhd" --tree mux:1:1 --out "$work/b.vhd" "$kpr"
expect_same expand-error "$work/err" $'\nError at line 3: missing "{endif}"'
check expand-missing 4 "$batch" --expand "$work/none.xvhd" --tree mux:1:1 --out "$work/b.vhd" "$kpr"
expect_same expand-missing "$work/err" $'\nError: File '"$work"'/none.xvhd not found'
check unknown-function 4 "$batch" --print-tree function:nope "$kpr"
check unknown-tree 2 "$batch" --print-tree nope "$kpr"
check bad-delimiters 2 "$batch" --expand "$work/mux.xvhd" --tree system --out "$work/x" \
  --delimiters angle "$kpr"
check no-out 2 "$batch" --expand "$work/mux.xvhd" --tree system "$kpr"

finish expand

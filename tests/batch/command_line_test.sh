#!/usr/bin/env bash
# kestrova-batch as a user runs it: exit codes, messages, printing, and a save round trip.
set -uo pipefail
batch=$1
source_dir=$2
source "$source_dir/tests/support/command_line_checks.sh"

project="$work/project dir/"
mkdir -p "$project"
# The worked example, placed in a directory with a blank in its name: such paths are quoted.
place_demo_project "$project" "$work/a.kpr"

check help 0 "$batch" --help
expect_in help "$work/out" "--save PATH"
check unknown-option 2 "$batch" --frobnicate "$work/a.kpr"
check no-file 2 "$batch" --print

unset KESTROVA_DIR
check no-installation 1 "$batch" --print "$work/a.kpr"
expect_in no-installation "$work/err" "KESTROVA_DIR is not found"
export KESTROVA_DIR="$work/nowhere"
check wrong-installation 1 "$batch" --print "$work/a.kpr"
expect_in wrong-installation "$work/err" "contains a non-existing directory name"
export KESTROVA_DIR="$work/install"
check print 0 "$batch" --print "$work/a.kpr"
expect_in print "$work/out" "  filter: hardware block"
expect_in print "$work/out" "    b: in and out, by reference, pointer"
expect_in print "$work/out" "    processor ctl"
expect_in print "$work/out" "shared memory: no"

check save 0 "$batch" --save "$work/b.kpr" "$work/a.kpr"
cmp -s "$work/a.kpr" "$work/b.kpr" || { fail "save: the saved file differs"; diff "$work/a.kpr" "$work/b.kpr" | head; }
[ -d "$project/quartus_dir" ] || fail "save: no quartus_dir"

printf '(project (version 1.0)\n(dir x)' >"$work/syntax.kpr"
check syntax-error 3 "$batch" --print "$work/syntax.kpr"
expect_in syntax-error "$work/out" "ERROR:  in file syntax.kpr at line 2: right parenthesis missing"
expect_in syntax-error "$work/err" "ERROR:  in file syntax.kpr at line 2: right parenthesis missing"

# A save from a C file would write its project file: one that is there is someone's partition.
mkdir -p "$work/part"
printf 'void f(int *p) { }\n' >"$work/part/part.c"
printf 'hand-made\n' >"$work/part/part.kpr"
check save-over-partition 4 "$batch" --save "$work/part/part.c" "$work/part/part.c"
expect_in save-over-partition "$work/err" "$work/part/part.kpr holds a project that this document was not read from. Replace it? [answered No]"
expect_same save-over-partition "$work/part/part.kpr" "hand-made"
check save-named 0 "$batch" --save "$work/part/part.kpr" "$work/part/part.c"
expect_in save-named "$work/part/part.kpr" "(fname f)"

sed -e '/(c_file /d' "$work/a.kpr" >"$work/key.kpr"
check missing-key 3 "$batch" "$work/key.kpr"
expect_in missing-key "$work/err" "Missing c_file"
expect_in missing-key "$work/err" "Project not created"

sed -e 's/(fname filter)/(fname "..\/evil")/' "$work/a.kpr" >"$work/name.kpr"
check invalid-fname 3 "$batch" "$work/name.kpr"
expect_in invalid-fname "$work/err" "Invalid fname"

head -c 1000000 /dev/zero | tr '\0' '(' >"$work/deep.kpr"
check deep-nesting 3 "$batch" "$work/deep.kpr"
expect_in deep-nesting "$work/out" "lists nested more than 1000 deep"

check extension 3 "$batch" "$work/A.KPR"
expect_in extension "$work/err" "File Extension not recognized (should be .c or .kpr)"

check save-fails 4 "$batch" --save "$work/none/b.kpr" "$work/a.kpr"
expect_in save-fails "$work/err" "Error while creating file"

mkdir -p "$work/d.kpr" "$work/d.c" "$work/target.kpr"
check directory-kpr 3 "$batch" "$work/d.kpr"
expect_in directory-kpr "$work/err" "Can not open file"
check directory-c 3 "$batch" "$work/d.c"
expect_in directory-c "$work/err" "Can not open file"
check directory-dump 3 "$batch" --dump-program "$work/d.c"
expect_in directory-dump "$work/err" "cannot read"
check save-onto-directory 4 "$batch" --save "$work/target.kpr" "$work/a.kpr"
expect_in save-onto-directory "$work/err" "Error while creating file"
[ -d "$work/target.kpr" ] || fail "save-onto-directory: the directory is gone"

# Hand-written Windows paths in quotes: a backslash is an ordinary byte.
sed -e 's|(c_file [^)]*)|(c_file "C:\\work\\prog.c")|' -e 's|(dir "[^"]*")|(dir "C:\\work\\")|' \
  "$work/a.kpr" >"$work/windows.kpr"
check windows-paths 0 "$batch" --print "$work/windows.kpr"
expect_in windows-paths "$work/out" 'C:\work\prog.c'

# A generated file that cannot be written is a message on standard error, as every failure is.
mkdir -p "$work/linked" "$work/elsewhere"
cp "$source_dir/examples/demo/demo.c" "$source_dir/examples/demo/demo.kpr" "$work/linked/"
ln -s "$work/elsewhere" "$work/linked/vhdl_dir"
KESTROVA_DIR="$source_dir/installation" check linked-vhdl-dir 4 "$batch" --vhdl "$work/linked/demo.kpr"
expect_in linked-vhdl-dir "$work/err" "system.vhd not created: its folder is $work/elsewhere, outside the project folder"
[ -z "$(find "$work/elsewhere" -type f)" ] || fail "linked-vhdl-dir: a file was written outside the project"

# Tools that never end, or cannot start: the batch neither hangs nor says it succeeded, and leaves
# no tool behind when it ends, however it ends.
mkdir -p "$work/tools"
cat >"$work/tools/spectrum" <<'TOOL'
#!/bin/bash
trap '' HUP
echo $$ >"$TOOL_PID"
exec sleep 1000
TOOL
chmod +x "$work/tools/spectrum"
export TOOL_PID="$work/tool.pid"
tool_gone() {  # tool_gone NAME: the stubborn tool has ended within a few seconds
  local i
  for i in $(seq 50); do
    kill -0 "$(cat "$TOOL_PID")" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "$1: the tool outlived kestrova-batch"
  kill -9 "$(cat "$TOOL_PID")"
}
rm -f "$TOOL_PID"
PATH="$work/tools:$PATH" check time-limit 4 "$batch" --synthesize --timeout 1 "$work/a.kpr"
expect_in time-limit "$work/err" "ran beyond the time limit of 1 s and was stopped"
tool_gone time-limit
check bad-time-limit 2 "$batch" --synthesize --timeout soon "$work/a.kpr"
for signal in INT TERM HUP; do
  rm -f "$TOOL_PID"
  PATH="$work/tools:$PATH" "$batch" --synthesize "$work/a.kpr" >/dev/null 2>&1 &
  batch_pid=$!
  for i in $(seq 100); do [ -s "$TOOL_PID" ] && break; sleep 0.05; done
  kill -$signal $batch_pid
  wait $batch_pid
  [ $? -gt 128 ] || fail "signal $signal: kestrova-batch did not end by it"
  tool_gone "signal $signal"
done
PATH="$work/tools" check run-without-nios-run 4 "$batch" --run "$work/part/part.c"
expect_in run-without-nios-run "$work/err" "nios-run: No such file or directory"

finish command-line

#!/usr/bin/env bash
# The window starts on a file that does not open and stays, with the message, rather than ending.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/support/command_line_checks.sh"

export KESTROVA_DIR="$source_dir/installation/"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
timeout 5 "$program" "$work/missing.kpr" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 124 ] || { fail "the window ended with $code on a file that does not open"; cat "$work/err"; }

finish "start"

#!/usr/bin/env bash
# The generated VHDL of every example, checked with the tools an engineer would use on it.
set -uo pipefail
batch=$1
source_dir=$2
source "$source_dir/tests/support/command_line_checks.sh"

finish generated-vhdl

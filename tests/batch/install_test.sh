#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the programs, the installation folder, the desktop entry
# and its icon; the installed batch program works with the KESTROVA_DIR that the entry sets.
set -uo pipefail
build_dir=$1
source_dir=$2
source "$source_dir/tests/support/command_line_checks.sh"

prefix="$work/prefix with space"
check "install" 0 cmake --install "$build_dir" --prefix "$prefix"
for file in bin/kestrova-batch share/kestrova/files; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
entry="$prefix/share/applications/kestrova.desktop"
if [ -e "$build_dir/src/gui/kestrova" ]; then
  [ -x "$prefix/bin/kestrova" ] || fail "not installed: bin/kestrova"
  [ -e "$prefix/share/icons/hicolor/scalable/apps/kestrova.svg" ] || fail "no icon"
  [ -e "$entry" ] || fail "no desktop entry"
  for key in "Type=Application" "Name=Kestrova" "Icon=kestrova" "Terminal=false"; do
    grep -qx "$key" "$entry" || fail "desktop entry without $key"
  done
  # The entry names the installed folder and program, quoted for the prefix's blank.
  expected="Exec=env \"KESTROVA_DIR=$prefix/share/kestrova/\" \"$prefix/bin/kestrova\" %f"
  grep -qxF "$expected" "$entry" || fail "desktop entry's Exec is not: $expected"
fi
KESTROVA_DIR="$prefix/share/kestrova/" check "installed batch" 0 \
  "$prefix/bin/kestrova-batch" --dump-program "$source_dir/examples/demo/demo.c"
expect_in "installed batch lists the functions" "$work/out" "void filter"

finish "install"

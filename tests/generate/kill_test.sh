#!/usr/bin/env bash
# Generation killed at any moment (kill -9) leaves every generated file whole: the previous run's
# or the new one's, never a part of either. Two versions of a large project (the shared memory on
# and off) are generated in turn and killed at random moments; after every kill each file must be
# exactly one of the two versions, and the next complete run sweeps the temporaries left behind.
set -uo pipefail
batch=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/tests/support/command_line_checks.sh"
export KESTROVA_DIR="$source_dir/installation"
cd "$work" || exit 1

mkdir -p "$work/p"
: >"$work/p/p.c"
{
  printf '(project (version 1.0) (c_file p.c) (dir ./) (sharedram SHARED) (projname root)\r\n'
  for f in $(seq 1 60); do
    printf '(function (fname f%d) (number 1) (fplace 0) (hardware 1) (onnios 0) (subsystem 0)' "$f"
    printf ' (sharedram 0) (nbparameter 2)'
    printf ' (parameter (pname a) (size 16) (dir 1) (addr 0) (asterix 0) (pplace 1))'
    printf ' (parameter (pname b) (size 16) (dir 3) (addr 1) (asterix 1) (pplace 2)))\r\n'
  done
  printf ')\r\n'
} >"$work/p.template"

variant() {  # variant 0|1: the project file with the shared memory off or on
  sed "s/SHARED/$1/" "$work/p.template" >"$work/p/p.kpr"
}

# checksums FOLDER: "sum name" lines of the generated files, without backups and temporaries.
checksums() {
  (cd "$1" && find . -type f ! -name '*_old' ! -name '.kst*' ! -name .kestrova-written -print0 |
    xargs -0 md5sum)
}

# The two complete versions of every file: "name sum" gives the versions that have it.
declare -A known
for v in 0 1; do
  variant $v
  start=$(date +%s%N)
  check "reference $v" 0 "$batch" --vhdl "$work/p/p.kpr"
  run_ms=$((($(date +%s%N) - start) / 1000000 + 1))
  while read -r sum name; do
    known["$name $sum"]+=$v
  done < <(checksums "$work/p/vhdl_dir")
done

# count VERSION: sets old and new, the files of the other version and of this one, after failing
# every file that is neither.
count() {
  old=0 new=0
  while read -r sum name; do
    case ${known["$name $sum"]:-} in
      "") fail "round $round: $name is neither version ($(stat -c %s "$work/p/vhdl_dir/$name") bytes)" ;;
      "$1") new=$((new + 1)) ;;
      $((1 - $1))) old=$((old + 1)) ;;
    esac
  done < <(checksums "$work/p/vhdl_dir")
}

# Killed at a random moment of a run; a round that wrote some files of its version and left some
# of the other shows that the kill landed in the middle of the writing.
midway=0
for round in $(seq 1 30); do
  version=$((round % 2))
  variant $version
  count $version
  before=$new
  "$batch" --vhdl "$work/p/p.kpr" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v ms="$run_ms" -v r="$RANDOM" 'BEGIN { printf "%.3f", ms * (r % 100) / 100000 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  count $version
  [ "$new" -gt "$before" ] && [ "$old" -gt 0 ] && midway=$((midway + 1))
done
[ "$midway" -ge 3 ] || fail "only $midway of 30 kills landed while files were being written"

check "complete run" 0 "$batch" --vhdl "$work/p/p.kpr"
if [ -n "$(find "$work/p/vhdl_dir" -name '.kst*')" ]; then
  fail "temporaries of killed runs left after a complete run"
fi
finish kill

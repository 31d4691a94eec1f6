# Shared by the command-line tests, which source it after setting $batch and $source_dir.
# Gives a scratch $work directory, removed at exit, an installation below it as KESTROVA_DIR, and
# checks that count failures instead of stopping at the first.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/install/files/quartus_project_directory"
echo q >"$work/install/files/quartus_project_directory/design.qsf"
export KESTROVA_DIR="$work/install"

failures=0

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

check() {  # check NAME EXPECTED-CODE COMMAND... ; output in $work/out and $work/err
  local name=$1 expected=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local code=$?
  if [ "$code" -ne "$expected" ]; then
    fail "$name: exit code $code, expected $expected"
    cat "$work/err"
  fi
}

expect_in() {  # expect_in NAME FILE TEXT
  if ! grep -qF -- "$3" "$2"; then
    fail "$1: '$3' not in $(basename "$2")"
    cat "$2"
  fi
}

expect_same() {  # expect_same NAME ACTUAL-FILE EXPECTED-TEXT
  if [ "$(cat "$2")" != "$3" ]; then
    fail "$1:"
    diff <(printf '%s\n' "$3") "$2"
  fi
}

# The worked example project file placed in DIRECTORY (ending with "/"), written to FILE.
place_demo_project() {  # place_demo_project DIRECTORY FILE
  sed -e "s|C:\\\\work\\\\demo\\\\prog.c|\"${1}prog.c\"|g" \
    -e "s|C:\\\\work\\\\demo\\\\)|\"${1}\")|g" \
    -e "s|C:/work/demo/vhdl_dir/|\"${1}vhdl_dir/\"|g" \
    "$source_dir/tests/model/data/demo.kpr" >"$2"
}

finish() {  # finish WHAT
  if [ "$failures" -ne 0 ]; then
    echo "$failures $1 checks failed"
    exit 1
  fi
  echo "all $1 checks passed"
}

#!/usr/bin/env bash
# The fixtures against an independent C parser: the void functions it finds must be the ones the
# front end finds, and the main program rewritten with all of them in hardware must compile.
set -uo pipefail
batch=$1
source_dir=$2
source "$source_dir/tests/support/command_line_checks.sh"
# The generated C includes the installation's own support files.
export KESTROVA_DIR="$source_dir/installation"

# pycparser reads plain C only: the GNU extensions of the system headers are defined away.
gnu_defines=(
  '-D__attribute__(x)=' '-D__asm__(x)=' '-D__extension__=' '-D__restrict=restrict'
  '-D__inline=inline' '-D__inline__=inline' '-D__builtin_va_list=char*'
)

# The first Python that has pycparser: the system's own (Debian's package) or one on the path.
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pycparser' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  fail "no python3 with pycparser (Debian package python3-pycparser)"
  finish cfront-oracle
fi

# Void-returning function definitions, one name a line, in file order.
oracle_voids() {  # oracle_voids PREPROCESSED-FILE
  "$python" - "$1" <<'EOF'
import sys
from pycparser import CParser, c_ast
with open(sys.argv[1]) as f:
    unit = CParser().parse(f.read(), sys.argv[1])
for node in unit.ext:
    if isinstance(node, c_ast.FuncDef):
        result = node.decl.type.type
        if (isinstance(result, c_ast.TypeDecl) and isinstance(result.type, c_ast.IdentifierType)
                and result.type.names == ['void']):
            print(node.decl.name)
EOF
}

# Each fixture's program is the C file named after its folder; other C files are included by it.
for folder in "$source_dir"/tests/cfront/fixtures/*/; do
  folder=${folder%/}
  name=$(basename "$folder")
  program=$folder/$name.c

  if ! gcc -E -P -I"$folder" "${gnu_defines[@]}" "$program" >"$work/$name.i" 2>"$work/err"; then
    fail "$name: preprocessing"
    cat "$work/err"
    continue
  fi
  oracle_voids "$work/$name.i" >"$work/$name.expected" 2>"$work/err" ||
    { fail "$name: pycparser"; cat "$work/err"; continue; }
  check "$name dump" 0 "$batch" --dump-program "$program"
  sed -n 's/^void \([A-Za-z_][A-Za-z0-9_]*\)(.*): [0-9]*\r\{0,1\}$/\1/p' "$work/out" >"$work/$name.actual"
  [ -s "$work/$name.expected" ] || fail "$name: no void function"
  expect_same "$name void functions" "$work/$name.actual" "$(cat "$work/$name.expected")"

  # A project of its own, beside a copy of the program, with every function it can have there in
  # hardware.
  project="$work/$name/"
  mkdir -p "$project"
  cp "$folder"/* "$project"
  check "$name save" 0 "$batch" --save "$project$name.kpr" "$project$name.c"
  # Arrays go through the shared memory, by reference.
  sed -i -e 's/(hardware 0)/(hardware 1)/g' -e 's/(sharedram 0)/(sharedram 1)/g' \
    -e 's/(addr 0)/(addr 1)/g' "$project$name.kpr"
  grep -q '(hardware 1)' "$project$name.kpr" || fail "$name: no function placed in hardware"
  # What no stub can carry (a structure, a function pointer) is refused by name: those go back.
  if ! "$batch" --c "$project$name.kpr" >"$work/out" 2>"$work/err"; then
    while read -r refused; do
      awk -v f="$refused" '
        /\(fname / { current = $2; sub(/\).*/, "", current) }
        current == f && /\(hardware 1\)/ { sub(/\(hardware 1\)/, "(hardware 0)") }
        { print }' "$project$name.kpr" >"$project$name.kpr.new" && mv "$project$name.kpr.new" "$project$name.kpr"
    done < <(sed -n 's/^- the hardware function \([A-Za-z_0-9]*\) of project .* cannot run outside.*/\1/p' "$work/err")
  fi
  check "$name c" 0 "$batch" --c "$project$name.kpr"
  c_dir=$(find "$project" -path '*/src/*' -name "$name.c" -printf '%h\n' -quit)
  if [ -z "$c_dir" ]; then
    fail "$name: no rewritten $name.c"
    continue
  fi
  c_dir=$(dirname "$c_dir")
  own_code=()
  # The cipher keeps the old main without a return type on purpose.
  [ "$name" = crypto ] && own_code=(-Wno-implicit-int)
  # The program's own headers were copied beside it.
  check "$name compile" 0 gcc -std=gnu99 -Wall -Wextra -Werror "${own_code[@]}" \
    -c -I"$c_dir/inc" "$c_dir/src/$name.c" -o "$work/$name.o"
  # What the program prints, every function placed outside run through its stub: called
  # directly, and served by the bus model on storage it sizes itself, where an overrun shows.
  gcc -w -I"$folder" -o "$work/$name.original" "$program" || fail "$name: the original does not compile"
  "$work/$name.original" >"$work/$name.original.out"
  expected=$?
  support=()
  [ -f "$c_dir/src/kestrova.c" ] && support=("$c_dir/src/kestrova.c")
  modes=(host model)
  # The cipher's words and the codec's correlations are wider than the blocks' 16-bit words.
  [ "$name" = crypto ] || [ "$name" = codec ] && modes=(host)
  for mode in "${modes[@]}"; do
    defines=(-DKESTROVA_HOST_RUN)
    # Only the address checks: the user's own undefined behaviour is not the model's to judge.
    [ "$mode" = model ] && defines=(-DKESTROVA_BUS_MODEL -fsanitize=address)
    check "$name build for the $mode run" 0 gcc -std=gnu99 -Wall -Wextra -Werror "${own_code[@]}" \
      "${defines[@]}" -I"$c_dir/inc" -o "$work/$name.$mode" "${support[@]}" "$c_dir/src/$name.c"
    timeout 60 "$work/$name.$mode" >"$work/$name.$mode.out"
    code=$?
    [ "$code" -eq "$expected" ] || fail "$name: $mode run exit code $code, expected $expected"
    expect_same "$name: $mode run" "$work/$name.$mode.out" "$(cat "$work/$name.original.out")"
  done
done
# Calls of the included kernels are rewritten in the main file, which alone is rewritten.
expect_in "suite: included kernel called through its stub" "$work/suite/c_dir/src/suite.c" "hcall_smooth((v));"
expect_in "suite: kernels copied unchanged" "$work/suite/c_dir/src/kernels.c" "        v[i] = out[i];"

finish "C oracle"

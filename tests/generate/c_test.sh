#!/usr/bin/env bash
# The generated C of every example, checked with the tools an engineer would use on it: every
# processor's program compiles with warnings as errors, both for the board and for a run on this
# computer, and the host run of the main program prints what the user's own program prints.
set -uo pipefail
batch=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/tests/support/command_line_checks.sh"
export KESTROVA_DIR="$source_dir/installation"
# The examples' project files hold relative paths, taken from each copy's own folder.
cd "$work" || exit 1

strict=(-std=gnu99 -O2 -Wall -Wextra -Werror)

# Sets hardware and onnios of the function FNAME, wherever it stands in the project file.
place() {  # place PROJECT-FILE FNAME HARDWARE ONNIOS
  awk -v f="$2" -v hw="$3" -v nios="$4" '
    /\(fname / { current = $2; sub(/\).*/, "", current) }
    current == f && /\(hardware [0-9]+\)/ { sub(/\(hardware [0-9]+\)/, "(hardware " hw ")") }
    current == f && /\(onnios [0-9]+\)/ { sub(/\(onnios [0-9]+\)/, "(onnios " nios ")") }
    { print }' "$1" >"$1.new" && mv "$1.new" "$1"
}

# Copies the example's files to a scratch folder of the same name and generates its C files.
generate() {  # generate NAME FOLDER
  local dir=$work/$1
  mkdir -p "$dir"
  cp "$2"/*.c "$dir/"
  cp "$2"/*.kpr "$dir/" 2>/dev/null
  [ -f "$dir/$1.kpr" ] || "$batch" --save "$dir/$1.kpr" "$dir/$1.c" >/dev/null 2>&1 ||
    fail "$1: project file not saved"
}

# Every program below c_dir, compiled as the compile script has nios-build do it (-I../inc), for
# the board, for a host run and for a run against the bus model: the support source, if any, and
# the program named after its folder (the user's copied sources beside them are included, not
# compiled).
compile_all() {  # compile_all NAME PROGRAMS
  local src name program programs=0
  while IFS= read -r src; do
    name=${src#"$work/"}
    program=$(basename "$(dirname "$src")")
    [ "$program" = c_dir ] && program=$1
    local files=("$src/$program.c")
    [ -f "$src/kestrova.c" ] && files=("$src/kestrova.c" "${files[@]}")
    for mode in board host model; do
      local defines=()
      [ "$mode" = host ] && defines=(-DKESTROVA_HOST_RUN)
      # The model runs the user's functions on storage it sizes itself: any overrun must show.
      [ "$mode" = model ] &&
        defines=(-DKESTROVA_BUS_MODEL -fsanitize=address,undefined -fno-sanitize-recover=all)
      check "$name ($mode)" 0 gcc "${strict[@]}" "${defines[@]}" -I"$src/../inc" \
        -o "$src/program.$mode" "${files[@]}"
    done
    programs=$((programs + 1))
  done < <(find "$work/$1/c_dir" -type d -name src | sort)
  [ "$programs" -eq "$2" ] || fail "$1: $programs programs, expected $2"
}

# The main program prints exactly what the user's program prints, and ends with the same exit
# code, both in the host run (every stub a direct call) and against the bus model (the stubs as on
# the board, each call served by the function through the registers and the shared memory).
compare_run() {  # compare_run NAME
  local dir=$work/$1 code expected mode
  gcc -w -o "$dir/original" "$dir/$1.c" || fail "$1: the original does not compile"
  "$dir/original" >"$dir/original.out"
  expected=$?
  for mode in host model; do
    timeout 60 "$dir/c_dir/src/program.$mode" >"$dir/$mode.out"
    code=$?
    [ "$code" -eq "$expected" ] || fail "$1: $mode run exit code $code, expected $expected"
    expect_same "$1: $mode run" "$dir/$mode.out" "$(cat "$dir/original.out")"
  done
  # Against the RTL: every hardware function a model, every call checked against the software.
  timeout 300 "$batch" --cosim --check "$dir/$1.kpr" >"$dir/cosim.out" 2>"$dir/cosim.err"
  code=$?
  if [ "$code" -ne 0 ]; then
    fail "$1: co-simulation exit code $code"
    sed -n '/Starting the co-simulation/,$p' "$dir/cosim.err"
  fi
  expect_same "$1: co-simulation" "$dir/cosim.out" "$(cat "$dir/original.out")"
}

# The warnings of the generation are kept in NAME/warnings for checks; any other message fails.
generate_and_check() {  # generate_and_check NAME PROGRAMS
  check "$1: generate" 0 "$batch" --c "$work/$1/$1.kpr"
  grep -a '^WARNING:' "$work/err" >"$work/$1/warnings"
  grep -av '^WARNING:' "$work/err" >"$work/$1/messages"
  [ -s "$work/$1/messages" ] && fail "$1: generation showed messages: $(cat "$work/$1/messages")"
  compile_all "$1" "$2"
  compare_run "$1"
}

# demo: a hardware block, and a slave processor whose function calls a hardware block of its own.
generate demo "$source_dir/examples/demo"
generate_and_check demo 2
[ -s "$work/demo/warnings" ] && fail "demo: $(cat "$work/demo/warnings")"
expect_in "demo: stub" "$work/demo/c_dir/src/demo.c" "hcall_filter((command + n % 3), (&level));"
expect_in "demo: subsystem stub" "$work/demo/c_dir/ctl/src/ctl.c" "hcall_step("
expect_in "demo: subsystem main" "$work/demo/c_dir/ctl/src/ctl.c" "return prim_main();"

# dsp: the shared memory, a pointer output, and a slave processor of its own.
generate dsp "$source_dir/examples/dsp"
generate_and_check dsp 2
[ -s "$work/dsp/warnings" ] && fail "dsp: $(cat "$work/dsp/warnings")"
expect_in "dsp: by reference" "$work/dsp/c_dir/src/kestrova.c" \
  "kestrova_copy_in(KESTROVA_scale_value_AT"
expect_in "dsp: mailbox" "$work/dsp/c_dir/checksum/src/checksum.c" \
  "checksum((void *) kestrova_sum.words, kestrova_value(2));"

# plain: nothing outside the main processor.
generate plain "$source_dir/examples/plain"
generate_and_check plain 1

# Turns the shared memory on, every pointer parameter by reference.
share() {  # share PROJECT-FILE
  sed -i -e 's/(sharedram 0)/(sharedram 1)/' -e 's/(addr 0)/(addr 1)/' "$1"
}

# What no stub can carry is refused before anything is written, naming the function and why.
refused() {  # refused NAME FNAME ONNIOS REASON [SED-EXPRESSION]
  sed -e "${5:-}" "$work/$1/$1.kpr" >"$work/$1/refused.kpr"
  place "$work/$1/refused.kpr" "$2" 1 "$3"
  check "$1: $2 refused" 4 "$batch" --c "$work/$1/refused.kpr"
  expect_in "$1: why $2 is refused" "$work/err" "$4"
}

# filters: typedefs, structs, function pointers, calls as the sole body of if, else and do; its
# blocks' arrays go through the shared memory.
generate filters "$source_dir/examples/filters"
for f in fir_filter scale_block compute_checksum; do
  place "$work/filters/filters.kpr" "$f" 1 0
done
place "$work/filters/filters.kpr" count_ticks 1 1
share "$work/filters/filters.kpr"
generate_and_check filters 2
expect_same "filters: what a slave does not share" "$work/filters/warnings" \
  "WARNING:  count_ticks uses the file-scope variable tick_count, which it does not share with \
the rest of the program outside its processor"
refused filters apply_stage 0 "apply_stage of project root cannot run outside its processor: \
its parameter run is a function"
refused filters report 0 "its parameter result points to structures or unions"
refused filters compute_checksum 1 "its parameter data points to 64 elements, and a slave \
processor receives one word per parameter"
refused filters fir_filter 0 "its parameter in points to 64 elements, and one word reaches the \
block" 's/(sharedram 1)/(sharedram 0)/'

# hostile: open and variable-length array parameters, an old-style definition, a function that
# calls another placed outside, macros named like the generated C's own names, a macro parameter
# named like a function, a length that a conditional Kestrova cannot evaluate defines twice.
generate hostile "$source_dir/tests/generate/data/hostile"
for f in total vla old inc twice div clear; do
  place "$work/hostile/hostile.kpr" "$f" 1 0
done
share "$work/hostile/hostile.kpr"
generate_and_check hostile 1
expect_in "hostile: a call through a macro's parameter" "$work/hostile/warnings" \
  "hostile.c:77: inc is named here other than in a call"
for words in "total_v_WORDS 8" "vla_v_WORDS 8" "old_v_WORDS 8" "clear_v_WORDS 1"; do
  expect_in "hostile: $words" "$work/hostile/c_dir/src/kestrova.h" "#define KESTROVA_$words"
done
refused hostile matrix 0 "its parameter m points to arrays"

# regions: arrays through the shared memory, their lengths from a declaration (a typedef's too) and
# from the calls.
generate regions "$source_dir/tests/generate/data/regions"
place "$work/regions/regions.kpr" sum 1 0
place "$work/regions/regions.kpr" scale 1 0
place "$work/regions/regions.kpr" fill 1 0
share "$work/regions/regions.kpr"
generate_and_check regions 1
for words in "sum_x_WORDS 6" "sum_total_WORDS 1" "scale_v_WORDS 6" "fill_b_WORDS 4"; do
  expect_in "regions: $words" "$work/regions/c_dir/src/kestrova.h" "#define KESTROVA_$words"
done
# Regions that do not fit the shared memory (17 words here) do not build.
check "regions: larger than the memory" 1 gcc "${strict[@]}" -DKESTROVA_SHARED_WORDS=16u \
  -I"$work/regions/c_dir/inc" -c -o "$work/larger.o" "$work/regions/c_dir/src/kestrova.c"
check "regions: as large as the memory" 0 gcc "${strict[@]}" -DKESTROVA_SHARED_WORDS=17u \
  -I"$work/regions/c_dir/inc" -c -o "$work/larger.o" "$work/regions/c_dir/src/kestrova.c"

# headers: the user's quoted headers, one including another beside it, in a folder of their own;
# every program cut or rewritten from the user's file gets them at the same place beside it.
mkdir -p "$work/headers"
cp -R "$source_dir/tests/generate/data/headers/." "$work/headers/"
generate_and_check headers 2
for src in "$work/headers/c_dir/src" "$work/headers/c_dir/ctl/src"; do
  cmp -s "$work/headers/include/sample.h" "$src/include/sample.h" ||
    fail "headers: include/sample.h not beside ${src#"$work/"}"
done

# included: the kernels come from an included source file; one of them is a hardware block, the
# other runs on a slave processor of its own, whose program brings it in with the #include.
mkdir -p "$work/included"
cp -R "$source_dir/tests/generate/data/included/." "$work/included/"
"$batch" --save "$work/included/included.kpr" "$work/included/included.c" >/dev/null 2>&1 ||
  fail "included: project file not saved"
place "$work/included/included.kpr" scale 1 0
place "$work/included/included.kpr" mix 1 1
generate_and_check included 2
expect_in "included: kernel called through its stub" "$work/included/c_dir/src/included.c" \
  "hcall_scale((&v), (GAIN));"
expect_in "included: slave program includes the kernels" "$work/included/c_dir/mix/src/mix.c" \
  '#include "lib/kernels.c"'

# layouts: what a slave's program must keep of the user's file: a helper defined after its caller,
# declarations between functions, a function defined in both branches of a conditional.
generate layouts "$source_dir/tests/generate/data/layouts"
place "$work/layouts/layouts.kpr" work 1 1
place "$work/layouts/layouts.kpr" twice 1 0
generate_and_check layouts 2

# calls: every call of a function placed outside is rewritten, wherever C lets it stand.
generate calls "$source_dir/tests/generate/data/calls"
place "$work/calls/calls.kpr" show 1 0
place "$work/calls/calls.kpr" put 1 0
generate_and_check calls 1
for call in "hcall_show((twice(1)))" "; hcall_show((i++)))" "hcall_show((-1)), hcall_show((18))" \
  "hcall_put(((int[]){1, 2}[1]), (&r))" "#define SHOW(v) hcall_show((v))"; do
  expect_in "calls: $call" "$work/calls/c_dir/src/calls.c" "$call"
done

# c_kinds: every kind and direction of parameter, a function without parameters, a call inside a
# comma expression, and a slave processor whose sub-project holds a slave processor of its own;
# once with the shared memory and once without.
for memory in 1 0; do
  name=c_kinds_$memory
  mkdir -p "$work/$name"
  cp "$source_dir/tests/generate/data/c_kinds/c_kinds.c" "$work/$name/$name.c"
  sed -e "s/(sharedram 1)/(sharedram $memory)/" -e "s/c_kinds\.c/$name.c/" \
    "$source_dir/tests/generate/data/c_kinds/c_kinds.kpr" >"$work/$name/$name.kpr"
  generate_and_check "$name" 3
  c_dir=$work/$name/c_dir
  expect_in "$name: comma expression" "$c_dir/src/$name.c" "x = 1, hcall_kinds((x), (&b), (&c), (&data)"
  expect_in "$name: scalar output" "$c_dir/src/kestrova.c" "(void) v_ignored;"
  expect_in "$name: nested slave" "$c_dir/inner/src/inner.c" "hcall_leaf((acc));"
  expect_in "$name: subsystem block" "$c_dir/inner/src/inner.c" "hcall_block((10L), (&r));"
  expect_in "$name: by reference on a slave bus" "$c_dir/inner/src/kestrova.c" \
    "KESTROVA_WRITE(KESTROVA_ADDRESS(KESTROVA_block_SLOT, KESTROVA_block_ref_PARAM), kestrova_load(v_ref, n_ref));"
  expect_in "$name: mailbox inputs" "$c_dir/inner/leaf/src/leaf.c" \
    "kestrova_fill(kestrova_v.words, kestrova_in(1));"
  expect_in "$name: mailbox outputs" "$c_dir/inner/leaf/src/leaf.c" \
    "kestrova_out(1, kestrova_v.words[0]);"
done
expect_in "c_kinds_1: shared memory" "$work/c_kinds_1/c_dir/src/kestrova.c" \
  "kestrova_copy_in(KESTROVA_kinds_by_ref_AT, KESTROVA_kinds_by_ref_WORDS, v_by_ref, n_by_ref);"
expect_in "c_kinds_0: by reference without shared memory" "$work/c_kinds_0/c_dir/src/kestrova.c" \
  ", kestrova_load(v_by_ref, n_by_ref));"
refused c_kinds_1 mag 0 "its parameter p is a structure or union passed whole"
expect_in "c_kinds_1: a float refused" "$work/err" "its parameter gain is floating point"

# The README's check of the partition in software, as it stands, in the project's folder; and the
# generated C has the LF line ends of the examples' files.
(
  cd "$work/dsp" &&
    gcc -DKESTROVA_HOST_RUN -Ic_dir/inc c_dir/src/kestrova.c c_dir/src/dsp.c -o dsp && ./dsp
) >"$work/readme.out" 2>&1 || { fail "dsp: the README's gcc command"; cat "$work/readme.out"; }
for name in demo dsp; do
  if grep -rlqI $'\r' "$work/$name/c_dir"; then
    fail "$name: generated C with CR LF line ends: $(grep -rlI $'\r' "$work/$name/c_dir")"
  fi
done

finish generated-c

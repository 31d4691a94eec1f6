#!/usr/bin/env bash
# Generation as a user meets it: kestrova-batch --vhdl --c of a project of 120 hardware
# functions of four parameters each (127 is the most one processor takes), against cp -r of the
# files it writes. The project is
# generated once first, so that every timed run replaces earlier outputs, as a user's run does.
#   versus_cp.sh BUILD_DIR [PAIRS] [FUNCTIONS]
source "$(dirname "$0")/../../../scripts/bench/setup.sh" generate 7 "$@"
functions=${3:-120}

mkdir -p "$work/project"
python3 - "$work/project" "$functions" <<'PY'
import sys
folder, count = sys.argv[1], int(sys.argv[2])
program = ["#include <stdio.h>\n"]
for i in range(count):
    program.append(f"void block_{i}(int a, int b, int *c, int *d)\n{{\n    *c = a + b;\n"
                   f"    *d = *d - a;\n}}\n")
program.append("int main(void)\n{\n    int c = 0, d = 0;\n")
program += [f"    block_{i}(1, 2, &c, &d);\n" for i in range(count)]
program.append("    printf(\"%d %d\\n\", c, d);\n    return 0;\n}\n")
open(f"{folder}/big.c", "w").write("".join(program))

def parameter(name, direction, pointer, place):
    return (f"\t\t(parameter \n\t\t\t(pname {name}) \n\t\t\t(size 16) \n\t\t\t(dir {direction}) \n"
            f"\t\t\t(addr {place - 1}) \n\t\t\t(asterix {pointer}) \n\t\t\t(pplace {place}))")

project = ["\n(project \n\t(version 1.0) \n\t(c_file big.c) \n\t(dir ./) \n\t(vhdl_dir vhdl_dir/) \n"
           "\t(sharedram 0) \n\t(projname root) \n"]
for i in range(count):
    parameters = [parameter("a", 1, 0, 1), parameter("b", 1, 0, 2), parameter("c", 2, 1, 3),
                  parameter("d", 3, 1, 4)]
    project.append(f"\t(function \n\t\t(fname block_{i}) \n\t\t(number 1) \n\t\t(fplace 0) \n"
                   "\t\t(hardware 1) \n\t\t(onnios 0) \n\t\t(subsystem 0) \n\t\t(sharedram 0) \n"
                   "\t\t(nbparameter 4) \n" + " \n".join(parameters) + ") \n")
project.append(")\n")
open(f"{folder}/big.kpr", "w").write("".join(project))
PY
generate="$build/src/batch/kestrova-batch --vhdl --c $work/project/big.kpr"
sh -c "$generate" >/dev/null
mkdir -p "$work/outputs"
(cd "$work/project" && find . -type f ! -name 'big.*' ! -name '*_old' ! -name '*.log' \
  -exec cp --parents {} "$work/outputs/" \;)
files=$(find "$work/outputs" -type f | wc -l)
echo "$files files, $(du -sk "$work/outputs" | cut -f1) KiB"
paired \
  --label "--vhdl --c of $functions hardware functions vs cp -r" \
  -- "$generate" -- "cp -r $work/outputs/. $work/copy"

#!/usr/bin/env bash
# Template expansion against what a user would pick instead: a loop of 1 M rows with if/else and
# arithmetic, expanded by kestrova-batch --expand, by Jinja2 and by a C program of fprintf calls,
# each a new process writing the same bytes (checked before timing).
#   versus_jinja.sh BUILD_DIR [PAIRS]
source "$(dirname "$0")/../../../scripts/bench/setup.sh" template 7 "$@"
rows=1000000

cp "$repo/examples/demo/demo.c" "$repo/examples/demo/demo.kpr" "$work/"
printf '%s' "{for i = 1 to $rows}{if i / 3 * 3 = i}{i}: {i * 2 + 1} fizz
{else}{i}: {i - 1} plain
{endif}{endfor}" > "$work/rows.xvhd"
printf '%s' "{% for i in range(1, $rows + 1) %}{% if i // 3 * 3 == i %}{{ i }}: {{ i * 2 + 1 }} fizz
{% else %}{{ i }}: {{ i - 1 }} plain
{% endif %}{% endfor %}" > "$work/rows.j2"
cat > "$work/jinja.py" <<PY
import sys, jinja2
template = jinja2.Environment(loader=jinja2.FileSystemLoader("$work")).get_template("rows.j2")
with open(sys.argv[1], "w") as out:
    template.stream().dump(out)
PY
cat > "$work/rows.c" <<C
#include <stdio.h>
int main(int argc, char **argv)
{
    FILE *out = fopen(argv[1], "w");
    if (out == NULL)
        return 1;
    for (int i = 1; i <= $rows; i++) {
        if (i / 3 * 3 == i)
            fprintf(out, "%d: %d fizz\n", i, i * 2 + 1);
        else
            fprintf(out, "%d: %d plain\n", i, i - 1);
    }
    return fclose(out) != 0;
}
C
cc -O2 -o "$work/rows" "$work/rows.c"

ours="$build/src/batch/kestrova-batch --expand $work/rows.xvhd --tree mux:4:16 --out $work/ours.txt $work/demo.kpr"
jinja="python3 $work/jinja.py $work/jinja.txt"
fprintf="$work/rows $work/fprintf.txt"
sh -c "$ours" >/dev/null && sh -c "$jinja" && sh -c "$fprintf"
cmp "$work/ours.txt" "$work/jinja.txt"
cmp "$work/ours.txt" "$work/fprintf.txt"
paired --label "--expand, 1 M rows, vs Jinja2" \
  -- "$ours" -- "$jinja"
paired --label "--expand, 1 M rows, vs fprintf" \
  -- "$ours" -- "$fprintf"

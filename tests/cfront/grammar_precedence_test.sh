#!/usr/bin/env bash
# The grammar's operator precedences may settle conflicts among binary_expression's own arms only:
# anywhere else they would hide a conflict that %expect counts.
set -euo pipefail
bison=$1
grammar=$2
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$bison" --report=solved --report-file="$report" -o /dev/null "$grammar"
awk '
  /^Grammar$/ { in_grammar = 1; next }
  in_grammar && /^Terminals/ { in_grammar = 0 }
  in_grammar && match($0, /^ *[0-9]+ [A-Za-z_$@0-9]+:/) {
    split($0, words, " "); lhs = substr(words[2], 1, length(words[2]) - 1); rule_lhs[words[1]] = lhs
  }
  in_grammar && /^ *[0-9]+ +\|/ { split($0, words, " "); rule_lhs[words[1]] = lhs }
  /Conflict between rule [0-9]+ and token/ {
    settled++
    if (rule_lhs[$4] != "binary_expression") {
      print "settled by precedence outside binary_expression: " $0; wrong++
    }
  }
  END {
    if (settled == 0) { print "no conflict settled by precedence: the report was not read"; exit 1 }
    exit wrong > 0
  }
' "$report"

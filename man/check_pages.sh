#!/bin/bash
# Checks the manual pages: every program has one, with the sections a user
# looks for (INPUT, EXIT STATUS with each status the dialogue can end with,
# SEE ALSO naming the six other programs and not the page itself), and the
# page renders without a warning where groff is installed.
# usage: check_pages.sh <man folder>
set -u
folder=${1:-$(dirname "$0")}
programs=(matchchart tracecalc carmix lumpcalc lossnet twotone qpoint)
failures=0

fail() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

# The body of section $2 of page $1: the lines after its .SH up to the next .SH.
section() {
  awk -v name="$2" '
    /^\.SH / { inside = ($0 == ".SH " name || $0 == ".SH \"" name "\""); next }
    inside { print }
  ' "$1"
}

for program in "${programs[@]}"; do
  page=$folder/$program.1
  if [[ ! -f $page ]]; then
    fail "$program" "no manual page $page"
    continue
  fi
  for name in NAME SYNOPSIS DESCRIPTION INPUT "EXIT STATUS" "SEE ALSO"; do
    grep -qxF ".SH $name" "$page" || fail "$page" "no $name section"
  done

  # The statuses as .TP items: a bold number alone on its line. Each status
  # the dialogue can end with must be there; a command line may add others.
  statuses=" $(section "$page" "EXIT STATUS" | sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p' | tr '\n' ' ')"
  if [[ $program == matchchart ]]; then expected="0 1 130"; else expected="0 1"; fi
  for status in $expected; do
    [[ $statuses == *" $status "* ]] || fail "$page" "EXIT STATUS does not list status $status (it lists${statuses})"
  done

  see_also=$(section "$page" "SEE ALSO")
  for other in "${programs[@]}"; do
    if [[ $other == "$program" ]]; then
      grep -q "\\b$other\\b" <<<"$see_also" && fail "$page" "SEE ALSO names the page itself"
    else
      grep -q "^\.BR $other (1)" <<<"$see_also" || fail "$page" "SEE ALSO does not name $other"
    fi
  done

  if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [[ -z $warnings ]] || fail "$page" "groff warns: $warnings"
  fi
done

if ! command -v groff >/dev/null 2>&1; then
  echo "groff not installed: the rendering check was skipped"
fi

echo "manual pages: ${#programs[@]} checked, $failures faults"
exit $((failures == 0 ? 0 : 1))

#!/bin/sh
# Every text program under a memory limit, given one input line far longer
# than the limit would hold: the line is read and dropped in bounded memory
# and the run ends with the "Line too long" failure report and status 1,
# instead of an abort when memory runs out.
# Usage: memory_limits_check.sh BIN_FOLDER
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
limit_kb=100000     # 100 MB of address space
line_bytes=70000000   # one line of 70 MB, no line end: more than the limit holds once a string doubles

for program in carmix tracecalc lumpcalc lossnet twotone qpoint; do
  unit=CON
  case $program in carmix) unit=con ;; lumpcalc | twotone) unit=USER ;; esac
  (cd "$work" && head -c $line_bytes /dev/zero | (ulimit -v $limit_kb && exec "$bin/$program") > "$work/out" 2> "$work/err")
  status=$?
  report=$(printf '\r\n? Error: Line too long error in file %s\r\n  Error Code 1215, Status  000F\r\n' "$unit")
  if [ $status -ne 1 ]; then
    echo "FAILED: $program under a memory limit exited with status $status, not 1"
    cat "$work/err"
    failed=1
  elif ! grep -qF "$(printf '%s' "$report" | head -c 60)" "$work/out" || [ -s "$work/err" ]; then
    echo "FAILED: $program under a memory limit did not end with the line-too-long report"
    tail -c 300 "$work/out" | od -c | tail -8
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "every program reads an endless line in bounded memory"
exit $failed

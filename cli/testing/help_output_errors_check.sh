#!/bin/sh
# --help and --version of every program and every subcommand, and a result,
# with standard output on /dev/full and with it closed: exit status 1 and
# one line on standard error naming the system's reason, as the dialogues do.
# Usage: help_output_errors_check.sh BIN_FOLDER
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # WHAT REASON COMMAND... (standard output already redirected by the caller)
  what=$1 reason=$2 status=$3
  if [ "$status" -ne 1 ] || ! grep -q ": cannot write the output: $reason\$" "$work/err" ||
     [ "$(wc -l < "$work/err")" -ne 1 ]; then
    echo "FAILED: $what exited with status $status and wrote:"
    cat "$work/err"
    failed=1
  fi
}

both() {  # COMMAND...: on a full disk and on a closed output
  "$@" > /dev/full 2> "$work/err"
  check "$* > /dev/full" "No space left on device" $?
  "$@" >&- 2> "$work/err"
  check "$* >&-" "Bad file descriptor" $?
}

for program in carmix tracecalc lumpcalc lossnet twotone qpoint matchchart; do
  both "$bin/$program" --help
  both "$bin/$program" --version
  # The subcommands, as the program's help lists them.
  for command in $("$bin/$program" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p'); do
    both "$bin/$program" "$command" --help
  done
done
both "$bin/lumpcalc" reactance --l 100n --f 1:1000:1 --json
both "$bin/qpoint" --vcc 12 --vbe 0.7 --bb 100 --brf 50 --r1 10k --r2 2k --r3 100 --csv
[ $failed -eq 0 ] && echo "help, version and results report an output they cannot write"
exit $failed

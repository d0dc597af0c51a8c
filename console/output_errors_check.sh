#!/bin/sh
# Every text program with its standard output on /dev/full and with it
# closed: exit status 1 and one line on standard error that names the
# program and the system's reason, whatever the dialogue was doing.
# Usage: output_errors_check.sh BIN_FOLDER
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # program, case, expected status, expected stderr
  program=$1 what=$2 status=$3 expected=$4
  if [ "$status" -ne 1 ]; then
    echo "FAILED: $program with $what exited with status $status, not 1"
    failed=1
  fi
  if [ "$(cat "$work/err")" != "$expected" ]; then
    echo "FAILED: $program with $what wrote to standard error:"
    cat "$work/err"
    echo "expected: $expected"
    failed=1
  fi
}

for program in carmix tracecalc lumpcalc lossnet twotone qpoint; do
  # Typed answers keep the dialogue going past its first prompts.
  (cd "$work" && printf '1\n2\n3\n4\n5\n' | "$bin/$program" > /dev/full 2> "$work/err")
  check "$program" "a full disk" $? "$program: cannot write the output: No space left on device"
  (cd "$work" && printf '1\n2\n3\n4\n5\n' | "$bin/$program" >&- 2> "$work/err")
  check "$program" "standard output closed" $? "$program: cannot write the output: Bad file descriptor"
done
# With standard output closed, no file the run writes took its place.
if [ -e "$work/CARMIX.OUT" ] && [ -s "$work/CARMIX.OUT" ]; then
  echo "FAILED: a run with standard output closed wrote CARMIX.OUT"
  failed=1
fi
[ $failed -eq 0 ] && echo "every program reports an output it cannot write"
exit $failed

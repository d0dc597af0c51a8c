#!/bin/sh
# matchchart's faults outside the screen, end to end on the built program in
# headless runs: standard output on a full device or closed (one line on
# standard error, exit status 1), a printer file that cannot be written (its
# name and the system's reason on standard error beside the error report), a
# design record that cannot be written (told once, the design goes on), and
# the design record itself beside the frames, which stay as they are.
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# expect_error FILE TEXT: standard error held exactly the line TEXT
expect_error() {
  printf '%s\n' "$2" > "$work/expected-error"
  cmp -s "$work/expected-error" "$1" || {
    fail "standard error is not: $2"
    echo "--- it was:"
    cat "$1"
  }
}
load='1
50
1
10
50,0
Y
'

# fresh NAME: a new folder for the next run, with the files of the checks
fresh() {
  mkdir "$work/$1" && cd "$work/$1" || exit 1
}

fresh full
printf '%s' "$load" | "$program" > /dev/full 2> error
status=$?
[ $status -eq 1 ] || fail "exit status $status with standard output on /dev/full"
expect_error error "matchchart: cannot write the output: No space left on device"

fresh closed
printf '%s' "$load" | "$program" >&- 2> error
status=$?
[ $status -eq 1 ] || fail "exit status $status with standard output closed"
expect_error error "matchchart: cannot write the output: Bad file descriptor"

fresh printer
mkdir MATCHCHART.PRN
printf '%sY\n' "$load" | "$program" > frames 2> error
status=$?
[ $status -eq 1 ] || fail "exit status $status after a printer fault"
expect_error error "matchchart: cannot write the printer file MATCHCHART.PRN: Is a directory"
grep -qF "ERROR 57: PRINTER DEVICE ERROR" frames || fail "no error report on the last frame"

fresh unwritable-record
mkdir MATCHCHART.LOG
printf '%sN\n12\n10\n1\n14\nN\n' "$load" | "$program" > frames 2> error
status=$?
[ $status -eq 0 ] || fail "exit status $status with a design record that cannot be written"
expect_error error "matchchart: design record not written: MATCHCHART.LOG: Is a directory"
grep -qF "GOOD-BY" frames || fail "the design did not go on to GOOD-BY without its record"

# The record beside unchanged frames: the same run with and without a record
# file gives the same standard output.
fresh record
printf '%sN\n12\n10\n1\n14\nN\n' "$load" | "$program" > frames-recorded 2> error
cmp -s ../unwritable-record/frames frames-recorded || fail "the frames differ when the record is written"
[ -s error ] && fail "standard error is not empty when the record is written"
sed 1d MATCHCHART.LOG | grep -v "^CHECK " > record-body
printf '%s\n' \
  "LOAD" \
  "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)" \
  "       10.000          50.000           0.000" \
  "SECTION 1 KEPT: SERIES RESISTOR, R = 10 OHMS" \
  "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)" \
  "       10.000          60.000           0.000" \
  "END OF DESIGN, 1 SECTION KEPT" \
  "" > expected-body
cmp -s expected-body record-body || {
  fail "the design record differs"
  diff expected-body record-body
}
# Each step (the start, the kept section, the end) closed by its check line.
[ "$(grep -c '^CHECK [0-9a-f]\{12\} [1-3] [0-9a-f]\{8\}$' MATCHCHART.LOG)" -eq 3 ] ||
  fail "the record's three entries are not each closed by a check line"
head -n 1 MATCHCHART.LOG |
  grep -qE '^MATCHCHART DESIGN, [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}, Z0 = 50 OHMS$' ||
  fail "the record's header is not the date, the time and Z0: $(head -n 1 MATCHCHART.LOG)"

[ $failures -eq 0 ] || exit 1
echo "the fault check of matchchart passed"

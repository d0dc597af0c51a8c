#!/bin/sh
# A 100,000-case sweep of every program with a command line, in each output
# format, under a 64 MB limit on the address space: each run ends normally
# (status 0, or 1 where some rows have no answer) with every row written,
# never by an abort when memory runs out. A command that answers one case
# refuses the sweep before it builds any case. Under a tighter limit a run
# says it ran out of memory, with nothing half-written.
# Usage: sweep_memory_check.sh BIN_FOLDER
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit_kb=64000
failed=0

check() {  # check STATUSES ROWS COMMAND...
  statuses=$1 rows=$2
  shift 2
  for format in --json --csv ""; do
    (ulimit -v $limit_kb && exec "$bin/$@" $format) > "$work/out" 2> "$work/err"
    status=$?
    case " $statuses " in *" $status "*) ;; *)
      echo "FAILED: $* $format under $limit_kb KB exited with status $status"
      head -c 300 "$work/err"
      failed=1
      continue ;;
    esac
    [ "$rows" = 0 ] && continue
    case $format in
      --json) got=$(grep -c '^  {$' "$work/out") ;;
      --csv) got=$(($(wc -l < "$work/out") - 1)) ;;
      *) got=$(($(wc -l < "$work/out") - 2)) ;;
    esac
    if [ "$got" -ne "$rows" ]; then
      echo "FAILED: $* $format wrote $got rows, not $rows"
      failed=1
    fi
  done
}

check "0" 100000 lumpcalc reactance --l 100n --f 1:100000:1 --q 50
check "1" 100000 lossnet --z1 75 --z2 50 --loss 0:999.99:0.01
check "0" 100000 qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 1:100000:1 --r1 10k --r2 2k --r3 100
check "0" 100000 twotone --gain 20 --products-down 60 --tone-level -50:49.999:0.001
check "0" 100000 tracecalc microstrip --w 0.001:100:0.001 --h 1.6 --er 4.4 --t 0.035 --f 10
check "0 1" 0 tracecalc microstrip --zo 1:100000:1 --h 1.6 --er 4.4
check "2" 0 matchchart fit --point 435:25,15 --network series-L,shunt-C --q-c 1:100000:1
# Under a limit too tight for the rows, memory runs out: one line on
# standard error, status 1, nothing on standard output, never an abort.
tight_kb=16000
for command in "lumpcalc reactance --l 100n --f 1:100000:1 --q 50" \
               "tracecalc microstrip --w 0.001:100:0.001 --h 1.6 --er 4.4 --t 0.035 --f 10" \
               "qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 1:100000:1 --r1 10k --r2 2k --r3 100"; do
  for format in --json --csv; do
    # shellcheck disable=SC2086
    (ulimit -v $tight_kb && exec "$bin"/$command $format) > "$work/out" 2> "$work/err"
    status=$?
    if [ $status -eq 0 ]; then continue; fi  # it fitted after all
    if [ $status -ne 1 ] || [ -s "$work/out" ] || ! grep -q ": not enough memory for this command line\$" "$work/err" ||
       [ "$(wc -l < "$work/err")" -ne 1 ]; then
      echo "FAILED: $command $format under $tight_kb KB: status $status, $(wc -c < "$work/out") bytes out:"
      head -c 300 "$work/err"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "every 100,000-case sweep ran in $limit_kb KB or said it ran out of memory"
exit $failed

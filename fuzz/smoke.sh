#!/bin/sh
# Runs every fuzz target built in BUILD for SECONDS seconds, all at once, each
# from a copy of its committed seed corpus, so that a run never adds files to
# the source tree. Inputs that crash, hang or run out of memory are kept in
# BUILD/fuzz-artifacts/; the script fails when any target found one.
# Everything else a run makes, the targets' own temporary folders included
# (they make them under TMPDIR), lives in one folder that the script removes
# at its end, also when it is interrupted or a target is killed.
# Usage: fuzz/smoke.sh BUILD [SECONDS]
set -u
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=""
clean_up() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
mkdir -p "$work/tmp" "$build/fuzz-artifacts"
TMPDIR="$work/tmp"
export TMPDIR
artifacts=$(cd "$build/fuzz-artifacts" && pwd)

targets=""
for binary in "$build"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=${binary##*/fuzz_}
  if [ ! -d "$here/corpus/$name" ]; then
    echo "FAILED: no seed corpus fuzz/corpus/$name for $binary"
    exit 1
  fi
  cp -R "$here/corpus/$name" "$work/$name"
  # -timeout reports an input that takes longer as a hang; -max_len keeps
  # inputs short enough for fast runs.
  "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work/$name" \
    > "$work/$name.log" 2>&1 &
  echo $! > "$work/$name.pid"
  pids="$pids $!"
  targets="$targets $name"
done
if [ -z "$targets" ]; then
  echo "FAILED: no fuzz targets in $build/fuzz (run make fuzz first)"
  exit 1
fi

failed=0
for name in $targets; do
  if wait "$(cat "$work/$name.pid")"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$work/$name.log")
    echo "fuzz $name: clean after ${seconds}s (${runs:-?} inputs, peak ${peak:-?} MB)"
  else
    failed=1
    echo "FAILED: fuzz $name found a fault; its input is in $artifacts:"
    grep -v -e '^#' -e 'NEW_FUNC' -e 'Uses:' "$work/$name.log" | tail -40
  fi
done
pids=""
exit $failed

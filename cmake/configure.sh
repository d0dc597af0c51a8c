#!/bin/sh
# configure.sh <build folder> <log file or ""> <cmake arguments>...
# Configures the build folder when it has not been configured yet, or afresh
# when the arguments differ from those of its last configure (another
# compiler, WERROR, SANITIZE), so that an option given to make always takes
# effect. With a log file, cmake's output goes there and is shown only when
# the configure fails.
set -eu
build=$1 log=$2
shift 2
recorded="$build/rfkit-configure-arguments"
arguments="$*"

if [ -f "$build/CMakeCache.txt" ] && [ -f "$recorded" ] && [ "$(cat "$recorded")" = "$arguments" ]; then
  exit 0
fi
fresh=
[ -f "$build/CMakeCache.txt" ] && fresh=--fresh
mkdir -p "$build"
rm -f "$recorded"
if [ -n "$log" ]; then
  if ! cmake $fresh -S . -B "$build" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
else
  cmake $fresh -S . -B "$build" "$@"
fi
printf '%s\n' "$arguments" >"$recorded"

#!/bin/sh
# build.sh <build folder>: the site in <build folder>/site. Installs the
# pages' npm packages from web/package-lock.json when they are missing or
# older than the lock file, configures the folder with emcmake once, and
# builds what changed. Quiet unless something fails.
set -eu
build=$1
web=$(cd "$(dirname "$0")" && pwd)
repository=$(dirname "$web")

if [ ! -d "$web/node_modules" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  command -v npm >/dev/null 2>&1 || "$repository/setup/ensure-packages" web-npm
  echo "rfkit: installing the pages' npm packages (npm ci in web/)" >&2
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi

# Debian's emscripten finds its JavaScript tools (acorn) in Debian's node
# module folder, which a Node.js from elsewhere does not search.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
mkdir -p "$build"
log=$build/web-build.log
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=
  command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
  # shellcheck disable=SC2086
  emcmake cmake -S "$repository" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
fi
cmake --build "$build" -j "${JOBS:-2}" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

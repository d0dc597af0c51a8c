#!/bin/sh
# build.sh <build folder>: the site in <build folder>/site. Installs the
# pages' npm packages from web/package-lock.json when they are missing or
# older than the lock file, configures the folder with emcmake once, and
# builds what changed (NLopt, which Emscripten lacks, from Debian's source
# package the first time). Quiet unless something fails.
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
generator=
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"

# NLopt, for matchchart's fit: Emscripten ships no NLopt, so the release the
# native build links (Debian's libnlopt-dev) is built from Debian's source
# package of it, once per build folder, into <build folder>/nlopt. The same
# release means the same search, so the page's fits are the command line's.
nlopt=$build/nlopt
if [ ! -f "$nlopt/install/lib/libnlopt.a" ]; then
  source_package=$(dpkg-query -W -f='${source:Package}' libnlopt-dev)
  version=$(dpkg-query -W -f='${Version}' libnlopt-dev)
  echo "rfkit: building NLopt $version for the WebAssembly build (once)" >&2
  "$repository/setup/debian-source" "$source_package" "$version" "$nlopt/source"
  mkdir -p "$nlopt"
  nlopt_log=$nlopt/build.log
  # shellcheck disable=SC2086
  { emcmake cmake -S "$nlopt/source" -B "$nlopt/build" $generator -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$nlopt/install" -DBUILD_SHARED_LIBS=OFF -DNLOPT_CXX=OFF \
      -DNLOPT_PYTHON=OFF -DNLOPT_OCTAVE=OFF -DNLOPT_MATLAB=OFF -DNLOPT_GUILE=OFF \
      -DNLOPT_SWIG=OFF -DNLOPT_FORTRAN=OFF -DNLOPT_TESTS=OFF &&
    cmake --build "$nlopt/build" -j "${JOBS:-2}" &&
    cmake --install "$nlopt/build"; } >"$nlopt_log" 2>&1 || { cat "$nlopt_log" >&2; exit 1; }
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086
  emcmake cmake -S "$repository" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
fi
cmake --build "$build" -j "${JOBS:-2}" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

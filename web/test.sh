#!/bin/sh
# test.sh <build folder>: the web build's tests. The pinned npm packages
# against the Node versions the set-up gives, the page server against
# hostile requests, every transcript case under
# Node, then the pages in headless Chromium (skipped, with one line, where the
# browser cannot start). Screenshots go to <build folder>/screenshots.
set -eu
build=$1
web=$(cd "$(dirname "$0")" && pwd)
repository=$(dirname "$web")
node "$web/tests/node_engines.js" "$web"
node "$web/tests/server_test.js"
node "$web/tests/node_transcripts.js" "$build/site" "$repository"
node "$web/tests/fit_identity.js" "$build/site" "$repository"
node "$web/tests/wide_identity.js" "$build/site" "$repository"
status=0
node "$web/tests/browser_test.js" "$build/site" "$repository" "$build/screenshots" || status=$?
if [ "$status" -eq 77 ]; then exit 0; fi
if [ "$status" -eq 0 ]; then
  node "$web/tests/amp_page_test.js" "$build/site" "$repository" "$build/screenshots" || status=$?
  if [ "$status" -eq 77 ]; then status=0; fi
fi
exit "$status"

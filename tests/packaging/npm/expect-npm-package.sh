#!/usr/bin/env bash
# Installs the npm package TARBALL offline into an empty project and calls both
# forms of its API, by require and by import, and its command: each must give what
# the packaged tool itself printed (on a Mac, the Mac's own figures; elsewhere the
# zero line, which the API gives without running anything).
#   tests/packaging/npm/expect-npm-package.sh TARBALL
set -euo pipefail
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
echo '{ "name": "made-up-app", "version": "1.0.0", "private": true }' >"$project/package.json"
(cd "$project" && npm install --offline --no-audit --no-fund --ignore-scripts --loglevel=error "$tarball") >/dev/null
cd "$project"
if [ "$(uname)" = Darwin ]; then
  line=$(node_modules/notchprobe/bin/notchprobe 2>/dev/null)
else
  line='{"top":0.0,"notchWidth":0.0}'
fi
echo "the tool: $line"
[ "$(node_modules/.bin/notchprobe 2>/dev/null)" = "$line" ] || { echo "the command printed another line" >&2; exit 1; }
echo "import { notchprobe, notchprobeSync } from 'notchprobe'; console.log(JSON.stringify([await notchprobe(), notchprobeSync()]));" >esm.mjs
# Each form's figures, and the tool's line parsed the same way, must agree.
expected=$(node -e 'const f = JSON.parse(process.argv[1]); console.log(JSON.stringify([f, f]))' "$line")
for got in "$(node -e 'const n = require("notchprobe"); n.notchprobe().then((a) => console.log(JSON.stringify([a, n.notchprobeSync()])))')" \
  "$(node esm.mjs)"; do
  echo "the API: $got"
  [ "$got" = "$expected" ] || { echo "the API gave $got, not $expected" >&2; exit 1; }
done

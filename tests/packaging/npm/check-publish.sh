#!/usr/bin/env bash
# Runs publish.test.mjs with an npm that has npm stage: the one in
# NOTCHPROBE_NPM_BIN where set, else PATH's. Exits 77 (not run) where that npm is
# older than 11.15.0, which tests/run-all.sh avoids by fetching one.
#   tests/packaging/npm/check-publish.sh
set -euo pipefail
[ -z "${NOTCHPROBE_NPM_BIN:-}" ] || PATH=$NOTCHPROBE_NPM_BIN:$PATH
if ! npm stage --help >/dev/null 2>&1; then
  echo "not run: needs npm 11.15.0 or later, which has npm stage, not $(npm --version 2>/dev/null); tests/run-all.sh fetches one"
  exit 77
fi
echo "npm $(npm --version 2>/dev/null) under Node.js $(node --version)"
exec node --test "$(dirname "$0")/publish.test.mjs"

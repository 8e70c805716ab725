#!/usr/bin/env bash
# Runs macOS's `leaks --atExit` on COMMAND and tells a leak from a failure of
# `leaks` itself: status 1 is a leak and fails with the report; a status above 1
# means `leaks` could not examine the process, and is tried once more before it
# fails with that message. Only a completed, clean examination passes.
#   tests/expect-no-leaks.sh COMMAND [ARG...]
set -uo pipefail
report=$(mktemp)
trap 'rm -f "$report"' EXIT
for attempt in 1 2; do
  leaks --atExit -- "$@" >"$report" 2>&1
  status=$?
  case $status in
    0) cat "$report"; exit 0 ;;
    1) cat "$report"; echo "leaks found a leak" >&2; exit 1 ;;
  esac
  echo "attempt $attempt: leaks could not examine the process (status $status):" >&2
  cat "$report" >&2
done
echo "leaks never completed an examination; no verdict on leaks" >&2
exit 1

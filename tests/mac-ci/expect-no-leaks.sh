#!/usr/bin/env bash
# Runs macOS's `leaks --atExit` on COMMAND and tells a leak from a failure of
# `leaks` itself: status 1 is a leak and fails at once with the report; a status
# above 1 means `leaks` could not examine the process, which it does at random on
# the Apple silicon runners, so it is asked again after a short pause, up to five
# times in all. Only a completed, clean examination passes. Its last line, from
# "leaks: ", gives the verdict and the try it came at, for the run's record.
#   tests/mac-ci/expect-no-leaks.sh COMMAND [ARG...]
set -uo pipefail
tries=5
report=$(mktemp)
trap 'rm -f "$report"' EXIT
for ((attempt = 1; attempt <= tries; attempt++)); do
  leaks --atExit -- "$@" >"$report" 2>&1
  status=$?
  case $status in
    0) cat "$report"; echo "leaks: no leaks, at try $attempt of $tries"; exit 0 ;;
    1) cat "$report"; echo "leaks: found a leak, at try $attempt of $tries" >&2; exit 1 ;;
  esac
  echo "attempt $attempt of $tries: leaks could not examine the process (status $status):" >&2
  cat "$report" >&2
  ((attempt == tries)) || sleep 3
done
echo "leaks: no verdict, it failed all $tries times and never completed an examination" >&2
exit 1

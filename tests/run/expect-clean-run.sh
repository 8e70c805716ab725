#!/usr/bin/env bash
# Runs COMMAND, a notchprobe run of any kind, and requires what every run owes:
# exit status 0, nothing on standard error, and exactly one well-formed report
# line on standard output. It prints what the run wrote to either stream.
#   tests/run/expect-clean-run.sh [--record PREFIX] [--windowless] COMMAND [ARG...]
# --record: the run's standard output, standard error and status are also kept,
# as PREFIX.stdout, PREFIX.stderr and PREFIX.status, for the CI run's record.
# --windowless: the run has no window-server session, where macOS itself may write
# its one line about the missing connection to standard error; that line alone is
# accepted there.
set -uo pipefail
windowless=0 keep=
if [ "${1:-}" = --record ]; then
  keep=$2
  shift 2
fi
if [ "${1:-}" = --windowless ]; then
  windowless=1
  shift
fi
note='_RegisterApplication(), FAILED TO establish the default connection to the WindowServer, _CGSDefaultConnection() is NULL.'
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ -n "$keep" ]; then
  cp "$out" "$keep.stdout" && cp "$err" "$keep.stderr" && echo "$status" >"$keep.status"
fi
cat "$out"
number='(-?(0|[1-9][0-9]*)\.[0-9]+(e-?[1-9][0-9]*)?|null)'
fail=0
if [ "$status" != 0 ]; then
  echo "exit status $status" >&2; fail=1
fi
if [ -s "$err" ]; then
  if [ "$windowless" = 1 ] && [ "$(cat "$err")" = "$note" ]; then
    echo "standard error, from macOS: $note"
  else
    echo "standard error:" >&2; cat "$err" >&2; fail=1
  fi
elif [ "$windowless" = 1 ]; then
  echo "standard error: empty"  # what this context printed, for the record
fi
if [ "$(wc -l <"$out")" -ne 1 ] ||
   ! grep -Eqx "\{\"top\":$number,\"notchWidth\":$number\}" "$out"; then
  echo "standard output is not one report line" >&2; fail=1
fi
exit $fail

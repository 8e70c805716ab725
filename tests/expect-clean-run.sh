#!/usr/bin/env bash
# Runs COMMAND, a notchprobe run of any kind, and requires what every run owes:
# exit status 0, nothing on standard error, and exactly one well-formed report
# line on standard output, which it prints.
#   tests/expect-clean-run.sh COMMAND [ARG...]
set -uo pipefail
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
cat "$out"
number='(-?(0|[1-9][0-9]*)\.[0-9]+(e-?[1-9][0-9]*)?|null)'
fail=0
if [ "$status" != 0 ]; then
  echo "exit status $status" >&2; fail=1
fi
if [ -s "$err" ]; then
  echo "standard error:" >&2; cat "$err" >&2; fail=1
fi
if [ "$(wc -l <"$out")" -ne 1 ] ||
   ! grep -Eqx "\{\"top\":$number,\"notchWidth\":$number\}" "$out"; then
  echo "standard output is not one report line" >&2; fail=1
fi
exit $fail

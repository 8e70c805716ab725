# shellcheck shell=bash
# Sourced by the checks written in shell: the one way they tell a failure and end.
failed=0

# Records a failure: the case, and how it went wrong. The check goes on.
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# Ends the check, saying SUMMARY and how many cases failed; fails where any did.
finish() {
  echo "$*: $failed failed"
  [ "$failed" = 0 ]
  exit
}

#!/usr/bin/env bash
# Stands for a check whose tool the configure did not find: says what to install,
# and exits 77, which ctest lists as not run.
#   tests/not-run.sh WHY
echo "not run: $*"
exit 77

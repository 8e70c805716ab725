#!/usr/bin/env bash
# Requires every C, C++ and Objective-C source under src, tests and bench to be laid
# out as .clang-format says.
#   tests/build/check-format.sh CLANG_FORMAT   (run from the source tree's top)
set -euo pipefail
find src tests bench -type f \( -name '*.[chm]' -o -name '*.[ch]pp' -o -name '*.mm' -o -name '*.inc' \) \
  -print0 | xargs -0 "$1" --dry-run --Werror

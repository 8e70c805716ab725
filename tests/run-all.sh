#!/usr/bin/env bash
# Builds and runs every test from a fresh clone. On Debian it first installs
# whatever test dependency is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/ensure-debian-packages.sh \
  cmake ninja-build g++ libgtest-dev libbenchmark-dev valgrind \
  clang libclang-rt-14-dev \
  libgnustep-gui-dev gnustep-back0.29 xvfb xauth \
  mandoc

# Unit, whole-run and process tests; the AppKit boundary against GNUstep; the man
# page; install; the shipped binary under memcheck.
cmake --workflow --preset dev

# Linux only: the same tests under ASan and UBSan, then a bounded fuzz run.
if [ "$(uname)" = Linux ]; then
  cmake --workflow --preset sanitize
fi

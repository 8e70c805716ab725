#!/usr/bin/env bash
# Builds and runs every test from a fresh clone, first installing whatever is
# missing (apt-get on Debian, Homebrew on macOS).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

need_build_tools
install_missing \
  apt:g++ apt:libgtest-dev apt:libbenchmark-dev apt:valgrind apt:clang apt:libclang-rt-14-dev \
  apt:clang-format apt:libgnustep-gui-dev apt:gnustep-back0.29 apt:xvfb apt:xauth apt:mandoc \
  apt:libxml2-utils apt:librsvg2-bin \
  brew:googletest brew:google-benchmark brew:hyperfine

# Unit, whole-run and process tests; the AppKit boundary against GNUstep; the man
# page, the diagram and the workflow; formatting; install; memcheck.
cmake --workflow --preset dev

# Linux only: the same tests under ASan and UBSan, then a bounded fuzz run.
if [ "$(uname)" = Linux ]; then
  cmake --workflow --preset sanitize
fi

# The packager's path: no preset, default options, GCC where there is one, Release.
# Its compile commands must hold no -Werror; only then are warnings made errors,
# as CI wants them.
plain=build/plain
[ "$(uname)" = Linux ] && export CXX=g++
cmake --fresh -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if grep -E -- '-Werror([^=]|$)' "$plain/compile_commands.json"; then
  echo "a plain build must not make warnings errors" >&2
  exit 1
fi
cmake "$plain" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$plain" --parallel
ctest --test-dir "$plain" --output-on-failure

#!/usr/bin/env bash
# Builds the release preset and runs the tool, first installing what is missing: on
# Debian CMake, Ninja and a C++ compiler with apt-get; on macOS CMake and Ninja with
# Homebrew, the compiler being the Command Line Tools', which it names if absent.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
need_build_tools
run_workflow release
build/release/notchprobe

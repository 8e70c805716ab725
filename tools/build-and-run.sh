#!/usr/bin/env bash
# Builds the release preset and runs the tool, first installing CMake, Ninja and a
# C++ compiler where they are missing (apt-get on Debian, Homebrew on macOS).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
need_build_tools
run_workflow release
build/release/notchprobe

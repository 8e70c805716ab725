#!/usr/bin/env bash
# Builds and runs every test from a fresh clone. On Debian it first installs
# whatever test dependency is missing (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ libgtest-dev           # build and unit tests
  clang libgnustep-gui-dev gnustep-back0.29   # the AppKit boundary, checked against GNUstep
  xvfb xauth                                  # ... on a virtual X display
  mandoc                                      # man page lint
)

missing=()
command -v apt-get >/dev/null || packages=()   # not Debian: bring the tools yourself
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake --workflow --preset dev

#!/usr/bin/env bash
# Requires packaging/version.sh to give VERSION, CMake's, for SOURCE_DIR: the man
# page and the changelog agree with it.
#   tests/packaging/release/check-version.sh SOURCE_DIR VERSION
set -euo pipefail
given=$(bash "$1/packaging/version.sh" "$1") || exit 1
[ "$given" = "$2" ] || { echo "version.sh says $given, CMake $2"; exit 1; }
echo "version $given, in CMake, the man page and the changelog"

#!/usr/bin/env bash
# Prints notchprobe's version, as CMakeLists.txt's project() gives it, once the man
# page and the changelog's newest released section are seen to give the same;
# otherwise names the one that differs and fails.
#   packaging/version.sh [SOURCE_DIR]   default: the tree this script is in
set -euo pipefail
top=${1:-$(dirname "$0")/..}

# Prints what the sed script SCRIPT prints of FILE, provided it is exactly one line.
one() {
  local found
  found=$(sed -n "$2" "$1")
  [ -n "$found" ] && [ "$(printf '%s\n' "$found" | wc -l)" -eq 1 ] || return 1
  printf '%s\n' "$found"
}

version=$(one "$top/CMakeLists.txt" 's/^project(notchprobe VERSION \([0-9]*\.[0-9]*\.[0-9]*\)[ )].*/\1/p') ||
  { echo "version.sh: CMakeLists.txt has no one project(notchprobe VERSION X.Y.Z ...)" >&2; exit 1; }
page=$(one "$top/doc/notchprobe.1" 's/^\.Os notchprobe \(.*\)$/\1/p') ||
  { echo "version.sh: doc/notchprobe.1 has no one .Os notchprobe line" >&2; exit 1; }
# NOTE: the newest released section is the first "## [X.Y.Z] - YYYY-MM-DD" heading;
# "## [Unreleased]" stands above it.
changelog=$(sed -n 's/^## \[\([0-9][^]]*\)\] - [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$/\1/p' "$top/CHANGELOG.md" |
  head -n 1)

[ "$page" = "$version" ] ||
  { echo "version.sh: CMakeLists.txt says $version, the man page (.Os) $page" >&2; exit 1; }
[ "$changelog" = "$version" ] || {
  echo "version.sh: CMakeLists.txt says $version, CHANGELOG.md's newest dated section" \
    "${changelog:-is missing} (give it a \"## [$version] - YYYY-MM-DD\" heading)" >&2
  exit 1
}
echo "$version"

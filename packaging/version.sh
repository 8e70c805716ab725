#!/usr/bin/env bash
# Prints notchprobe's version, as CMakeLists.txt's project() gives it, once the man
# page is seen to give the same and the changelog to agree; otherwise names the one
# that differs and fails.
#   packaging/version.sh [--released] [SOURCE_DIR]   default: the tree this script is in
# The changelog agrees where its newest dated section, "## [X.Y.Z] - YYYY-MM-DD", is
# this version, or, until the version is released, where "## [Unreleased]" holds
# its changes and every dated section is older. --released, for a tag's release,
# takes only the first: a version is released once its section is dated, and then
# requires the man page's .Dd to bear that date, and the files a reader sees to
# name the project's home (no OWNER) and no longer say that nothing is released.
set -euo pipefail
released=0
if [ "${1:-}" = --released ]; then
  released=1
  shift
fi
top=${1:-$(dirname "$0")/..}

# Prints what the sed script SCRIPT prints of FILE, provided it is exactly one line.
one() {
  local found
  found=$(sed -n "$2" "$1")
  [ -n "$found" ] && [ "$(printf '%s\n' "$found" | wc -l)" -eq 1 ] || return 1
  printf '%s\n' "$found"
}

# shellcheck source=packaging/lib.sh
source "$(dirname "$0")/lib.sh"

version=$(one "$top/CMakeLists.txt" 's/^project(notchprobe VERSION \([0-9]*\.[0-9]*\.[0-9]*\)[ )].*/\1/p') ||
  { echo "version.sh: CMakeLists.txt has no one project(notchprobe VERSION X.Y.Z ...)" >&2; exit 1; }
page=$(one "$top/doc/notchprobe.1" 's/^\.Os notchprobe \(.*\)$/\1/p') ||
  { echo "version.sh: doc/notchprobe.1 has no one .Os notchprobe line" >&2; exit 1; }
# NOTE: the newest dated section is the first "## [X.Y.Z] - YYYY-MM-DD" heading;
# "## [Unreleased]" stands above it.
changelog=$(sed -n 's/^## \[\([0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*\)\] - [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$/\1/p' \
  "$top/CHANGELOG.md" | head -n 1)

[ "$page" = "$version" ] ||
  { echo "version.sh: CMakeLists.txt says $version, the man page (.Os) $page" >&2; exit 1; }
if [ "$changelog" != "$version" ]; then
  if [ "$released" = 1 ]; then
    echo "version.sh: CMakeLists.txt says $version, but CHANGELOG.md's newest dated section is" \
      "${changelog:-missing}: a release needs \"## [Unreleased]\" renamed \"## [$version] - YYYY-MM-DD\"" >&2
    exit 1
  fi
  grep -qx '## \[Unreleased\]' "$top/CHANGELOG.md" ||
    { echo "version.sh: CHANGELOG.md has neither a \"## [$version] - YYYY-MM-DD\" section nor \"## [Unreleased]\"" >&2; exit 1; }
  if [ -n "$changelog" ] && ! older "$changelog" "$version"; then
    echo "version.sh: CMakeLists.txt says $version, older than CHANGELOG.md's newest dated section $changelog" >&2
    exit 1
  fi
fi
# A release dates its man page too: .Dd is the day of the version's section.
if [ "$released" = 1 ]; then
  dated=$(sed -n "s/^## \[$version\] - \([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)\$/\1/p" "$top/CHANGELOG.md" | head -n 1)
  page_date=$(one "$top/doc/notchprobe.1" 's/^\.Dd \(.*\)$/\1/p') ||
    { echo "version.sh: doc/notchprobe.1 has no one .Dd line" >&2; exit 1; }
  want=$(mdoc_date "$dated")
  [ "$page_date" = "$want" ] ||
    { echo "version.sh: $version is dated $dated, but the man page's .Dd says $page_date: a release makes it .Dd $want" >&2; exit 1; }
  left=$(placeholder_lines "$top")
  [ -z "$left" ] || {
    echo "version.sh: a release names its home, but these lines say OWNER (packaging/set-home.sh sets it):" >&2
    printf '%s\n' "$left" | head -n 5 >&2
    exit 1
  }
  left=$(unreleased_lines "$top")
  [ -z "$left" ] || {
    echo "version.sh: a release does not say that nothing is released, but these passages do" \
      "(packaging/prepare-release.sh drops them):" >&2
    printf '%s\n' "$left" | head -n 5 >&2
    exit 1
  }
fi
echo "$version"

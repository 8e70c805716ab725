#!/usr/bin/env bash
# Prints the body of the changelog's newest dated section, the notes of the release
# that packaging/version.sh names; fails where that section says nothing.
#   packaging/release-notes.sh [SOURCE_DIR]   default: the tree this script is in
set -euo pipefail
top=${1:-$(dirname "$0")/..}
notes=$(awk '
  /^## \[[0-9][^]]*\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/ { if (found) exit; found = 1; next }
  found && /^## / { exit }
  found { print }' "$top/CHANGELOG.md")
[ -n "$(printf '%s' "$notes" | tr -d '[:space:]')" ] ||
  { echo "release-notes.sh: CHANGELOG.md's newest dated section is empty" >&2; exit 1; }
printf '%s\n' "$notes" | sed -e '/./,$!d'

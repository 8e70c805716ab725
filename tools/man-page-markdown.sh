#!/usr/bin/env bash
# Makes doc/notchprobe.md, the man page as GitHub shows it, from doc/notchprobe.1;
# with --check, only says whether doc/notchprobe.md is that already.
#   tools/man-page-markdown.sh [--check] [SOURCE_DIR]   default: the tree this script is in
# The Markdown is mandoc's, made the same by every mandoc release the project
# meets: a code span stands without the quotes mandoc puts around .Ql, and the
# footer ends at the date (mandoc's releases after 1.14.6 add " - NAME(SECTION)").
# Needs mandoc on PATH (Debian and Homebrew: mandoc); --check exits 77 without it.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
top=${1:-$(dirname "$0")/..}
if ! command -v mandoc >/dev/null; then
  echo "not run: no mandoc (Debian and Homebrew: mandoc)"
  [ "$check" = 1 ] && exit 77
  exit 1
fi
made=$(mktemp)
trap 'rm -f "$made"' EXIT
mandoc -T markdown "$top/doc/notchprobe.1" |
  sed -e "s/'\(\`[^\`]*\`\)'/\1/g" -e '$s/ - [A-Z][A-Z0-9_-]*([0-9A-Za-z]*)$//' >"$made"
if [ "$check" = 0 ]; then
  cat "$made" >"$top/doc/notchprobe.md"
elif ! cmp -s "$made" "$top/doc/notchprobe.md"; then
  echo "doc/notchprobe.md is not the Markdown of doc/notchprobe.1; make it again with:"
  echo "  tools/man-page-markdown.sh"
  diff "$top/doc/notchprobe.md" "$made" | head -n 20
  exit 1
fi

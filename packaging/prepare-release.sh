#!/usr/bin/env bash
# Makes the release commit's changes in the working tree, for the owner to review,
# commit and tag:
#   packaging/prepare-release.sh VERSION
# VERSION is CMakeLists.txt's version, X.Y.Z. The day is today's in UTC (or that of
# SOURCE_DATE_EPOCH, where it is set). It
#   - renames CHANGELOG.md's "## [Unreleased]" to "## [VERSION] - YYYY-MM-DD", with
#     a new, empty "## [Unreleased]" above it;
#   - dates the man page's .Dd the same day, and makes doc/notchprobe.md again
#     (tools/man-page-markdown.sh, which needs mandoc);
#   - at the first release, drops every passage that holds only until then (marked
#     <!-- until the first release -->), so that the docs read as released;
#   - has the README's release download name VERSION;
# then asks packaging/version.sh --released whether the tree is a release. It
# refuses, changing nothing, a tree never given its home (packaging/set-home.sh), a
# tree with uncommitted changes, a VERSION that is not CMakeLists.txt's, a version
# dated already, and an Unreleased section with nothing in it. It commits and tags
# nothing: that stays the owner's act.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 VERSION" >&2
  exit 2
fi
version=$1
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packaging/lib.sh
source "$top/packaging/lib.sh"
# Stops with MESSAGE, having changed nothing.
refuse() {
  echo "prepare-release.sh: $*" >&2
  exit 1
}
export LC_ALL=C

home=$(tree_home "$top") || exit 1
[ "$home" != "$placeholder_home" ] ||
  refuse "the tree has no home yet: run packaging/set-home.sh https://github.com/ACCOUNT/REPO first, and commit it"
git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1 || refuse "$top is not a git checkout"
[ -z "$(git -C "$top" status --porcelain)" ] ||
  refuse "the tree has uncommitted changes; the release commit holds the release's changes alone"
current=$(bash "$top/packaging/version.sh" "$top") || exit 1
[ "$version" = "$current" ] ||
  refuse "CMakeLists.txt says $current, not $version: raise project(VERSION) and the man page's .Os first, and commit them"
grep -q "^## \[$version\] - " "$top/CHANGELOG.md" && refuse "CHANGELOG.md dates $version already"
# The Unreleased section's body: everything up to the next section.
entries=$(awk '/^## \[Unreleased\]$/ { found = 1; next } found && /^## / { exit } found && NF { print }' \
  "$top/CHANGELOG.md")
[ -n "$entries" ] || refuse "CHANGELOG.md says nothing under \"## [Unreleased]\"; write the release's changes there first"
command -v mandoc >/dev/null ||
  refuse "needs mandoc, to make doc/notchprobe.md again (Homebrew: brew install mandoc)"

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  whole_seconds "$SOURCE_DATE_EPOCH" || refuse "SOURCE_DATE_EPOCH must be a whole number of seconds"
  # macOS's date takes -r SECONDS, GNU's -d @SECONDS.
  day=$(date -u -r "$SOURCE_DATE_EPOCH" +%Y-%m-%d 2>/dev/null || date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)
else
  day=$(date -u +%Y-%m-%d)
fi
page_day=$(mdoc_date "$day")
first=0
grep -q '^## \[[0-9][0-9.]*\] - ' "$top/CHANGELOG.md" || first=1

# Writes standard input over FILE where it differs.
put() { rewrite "$1" || :; }

awk -v heading="## [$version] - $day" '
  $0 == "## [Unreleased]" && !done { print; print ""; print heading; done = 1; next }
  { print }' "$top/CHANGELOG.md" | put "$top/CHANGELOG.md"
sed "s/^\.Dd .*/.Dd $page_day/" "$top/doc/notchprobe.1" | put "$top/doc/notchprobe.1"
sed -e "s/^v=[0-9][0-9.]*\$/v=$version/" \
  -e "s/notchprobe-[0-9][0-9.]*-macos-universal/notchprobe-$version-macos-universal/g" \
  -e "s/(\`[0-9][0-9.]*\` is the release)/(\`$version\` is the release)/" "$top/README.md" | put "$top/README.md"
if [ "$first" = 1 ]; then
  while IFS= read -r file; do
    without_passages "$until_released_open" "$until_released_close" "$top/$file" | put "$top/$file"
  done < <(reader_files "$top")
fi
bash "$top/tools/man-page-markdown.sh" "$top"

released=$(bash "$top/packaging/version.sh" --released "$top") || {
  echo "prepare-release.sh: the tree is not a release yet (above); git checkout -- . undoes the change" >&2
  exit 1
}
echo "prepare-release.sh: $released, dated $day; review the change, then commit and tag it:"
git -C "$top" status --short | sed 's/^/  /'
echo "  git commit -am 'notchprobe $released' && git tag v$released && git push origin HEAD v$released"

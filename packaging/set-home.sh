#!/usr/bin/env bash
# Gives the project its home, once, before its first release:
#   packaging/set-home.sh https://github.com/ACCOUNT/REPO
# Writes the home into CMakeLists.txt's project(HOMEPAGE_URL), the one place the
# build, the formula, the npm package and the release notes read it from, and into
# every file a reader sees, in place of the placeholder:
#   https://github.com/OWNER/notchprobe   the home (and its .git, releases, issues)
#   OWNER/notchprobe/notchprobe           ACCOUNT/notchprobe/notchprobe, the tap's formula
#   OWNER/homebrew-notchprobe             ACCOUNT/homebrew-notchprobe, the tap
#   OWNER/notchprobe                      ACCOUNT/REPO, as gh names the repository
# and drops the passages marked as holding only until the home is set. It leaves
# the changes for the owner to review and commit. It refuses, changing nothing, a
# URL that is not a GitHub repository's page, a tree whose files are not
# committed, and a tree given another home already; the same home again changes
# nothing.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 https://github.com/ACCOUNT/REPO" >&2
  exit 2
fi
home=${1%/}
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packaging/lib.sh
source "$top/packaging/lib.sh"
# Stops with MESSAGE, having changed nothing.
refuse() {
  echo "set-home.sh: $*" >&2
  exit 1
}
export LC_ALL=C

github_home "$home" ||
  refuse "$1 is not a GitHub repository's page: give https://github.com/ACCOUNT/REPO, as its address bar shows it (no .git, no trailing path)"
[ "$home" != "$placeholder_home" ] || refuse "$home is the placeholder itself; give the project's own page"
current=$(tree_home "$top") || exit 1
if [ "$current" = "$home" ] && [ -z "$(placeholder_lines "$top")" ]; then
  echo "set-home.sh: the home is $home already; nothing to change"
  exit 0
fi
[ "$current" = "$placeholder_home" ] ||
  refuse "this tree's home is $current already; a home is set once (change it by hand, everywhere, if the project moved)"
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  [ -z "$(git -C "$top" status --porcelain)" ] ||
    refuse "the tree has uncommitted changes; commit or stash them first, so that this change can be reviewed alone"
fi

path=${home#https://github.com/}
account=${path%%/*}
# NOTE: sed's replacement treats & and \ specially, and | ends the command; the
# home holds none of them, being a GitHub page's address.
changed=()
while IFS= read -r file; do
  if without_passages "$until_home_open" "$until_home_close" "$top/$file" |
    sed -e "s|https://github\.com/OWNER/notchprobe|$home|g" \
      -e "s|OWNER/notchprobe/notchprobe|$account/notchprobe/notchprobe|g" \
      -e "s|OWNER/homebrew-notchprobe|$account/homebrew-notchprobe|g" \
      -e "s|OWNER/notchprobe|$path|g" | rewrite "$top/$file"; then
    changed+=("$file")
  fi
done < <(reader_files "$top")

left=$(placeholder_lines "$top")
[ -z "$left" ] || {
  echo "set-home.sh: these lines still say OWNER in a way this script does not know; mend them by" \
    "hand, or undo the change with git checkout -- . and mend the script:" >&2
  printf '%s\n' "$left" >&2
  exit 1
}
echo "set-home.sh: the home is $home, the tap $account/homebrew-notchprobe; review and commit:"
printf '  %s\n' ${changed[@]+"${changed[@]}"}

#!/usr/bin/env bash
# Prints the notes of the release that packaging/version.sh names: the body of the
# changelog's newest dated section, then how to install it and check a download;
# fails where that section says nothing.
#   packaging/release-notes.sh [SOURCE_DIR]
# SOURCE_DIR defaults to the tree this script is in; the notes name its home.
# NOTE: GitHub renders every line break in a release's notes, unlike in a Markdown
# file, so each paragraph and each list item is put on one line; the changelog
# itself stays wrapped.
set -euo pipefail
top=${1:-$(dirname "$0")/..}
version=$(bash "$(dirname "$0")/version.sh" --released "$top")
# shellcheck source=packaging/lib.sh
source "$(dirname "$0")/lib.sh"
home=$(tree_home "$top")
repo=${home#https://github.com/}
notes=$(awk '
  /^## \[[0-9][^]]*\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/ { if (found) exit; found = 1; next }
  found && /^## / { exit }
  found { print }' "$top/CHANGELOG.md")
[ -n "$(printf '%s' "$notes" | tr -d '[:space:]')" ] ||
  { echo "release-notes.sh: CHANGELOG.md's newest dated section is empty" >&2; exit 1; }

# Joins each paragraph and list item into one line; headings, blank lines and
# fenced code stay as they are.
unwrap() {
  awk '
    function flush() { if (held != "") print held; held = "" }
    /^```/ { flush(); fenced = !fenced; print; next }
    fenced { print; next }
    /^[ \t]*$/ { flush(); print ""; next }
    /^#/ { flush(); print; next }
    /^[ \t]*([-*+]|[0-9]+[.)])[ \t]/ { flush(); held = $0; next }
    {
      if (held == "") { held = $0; next }
      line = $0
      sub(/^[ \t]+/, "", line)
      held = held " " line
    }
    END { flush() }'
}

{
  printf '%s\n' "$notes" | sed -e '/./,$!d'
  cat <<NOTES

### Install

With Homebrew, which pours a ready-made binary on any Mac from macOS 12, Apple silicon or Intel: \`brew install ${repo%%/*}/notchprobe/notchprobe\` (the tap is \`${repo%%/*}/homebrew-notchprobe\`). Homebrew's installer refuses Intel Macs since September 2026, so there this needs a brew installed before then.

For Node, Electron and Raycast: \`npm install notchprobe\`, whose package carries the same binary.

Or download \`notchprobe-$version-macos-universal.tar.gz\` and \`SHA256SUMS\` with \`curl -LO\`, check them, unpack the archive and install \`bin/notchprobe\` and \`share/man/man1/notchprobe.1\`, as the [README]($home#from-a-release) shows. The binary is not notarized, so macOS refuses a copy downloaded with a web browser until \`xattr -d com.apple.quarantine\` removes its quarantine attribute.

Every install carries the status-bar recipes (SketchyBar, Hammerspoon, SwiftBar and xbar) beside the tool, in \`share/notchprobe/examples\`; their guide is [examples/README.md]($home/blob/v$version/examples/README.md).

### Check a download

\`shasum -a 256 -c SHA256SUMS --ignore-missing\` must print OK for every file downloaded. To check that a file was built by this repository's release workflow, use the GitHub CLI, signed in once with \`gh auth login\`: \`gh attestation verify FILE --repo $repo\`.
NOTES
} | unwrap

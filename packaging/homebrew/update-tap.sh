#!/usr/bin/env bash
# Puts the formula FORMULA (as release.sh writes it) into a clone of the tap,
# OWNER/homebrew-notchprobe, as Formula/notchprobe.rb, and commits it as
# "notchprobe VERSION". Pushing is left to the caller.
#   packaging/homebrew/update-tap.sh TAP_CLONE FORMULA
# It succeeds doing nothing where the tap holds that formula already, and refuses
# a formula older than the tap's. The version is the one in the formula's url.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TAP_CLONE FORMULA" >&2
  exit 2
fi
tap=$1 formula=$2
# Prints the version in the url line of the formula FILE (notchprobe-X.Y.Z.tar.gz).
version_of() {
  sed -n 's|^  url ".*/notchprobe-\([0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*\)\.tar\.gz"$|\1|p' "$1"
}
# shellcheck source=packaging/lib.sh
source "$(dirname "$0")/../lib.sh"

# NOTE: the top of a clone, not any folder inside some other repository.
top=$(git -C "$tap" rev-parse --show-toplevel 2>/dev/null) && [ "$top" = "$(cd "$tap" && pwd -P)" ] ||
  { echo "update-tap.sh: $tap is not a clone of the tap" >&2; exit 1; }
version=$(version_of "$formula")
[ -n "$version" ] || { echo "update-tap.sh: $formula has no url to a notchprobe-X.Y.Z.tar.gz" >&2; exit 1; }
target=$tap/Formula/notchprobe.rb
if [ -f "$target" ]; then
  if cmp -s "$formula" "$target"; then
    echo "the tap holds notchprobe $version already"
    exit 0
  fi
  current=$(version_of "$target")
  if [ -n "$current" ] && older "$version" "$current"; then
    echo "update-tap.sh: the tap holds notchprobe $current, newer than $version; not replaced" >&2
    exit 1
  fi
fi
mkdir -p "$tap/Formula"
cp "$formula" "$target"
git -C "$tap" add Formula/notchprobe.rb
git -C "$tap" commit -q -m "notchprobe $version"
echo "the tap now holds notchprobe $version; push it to publish"

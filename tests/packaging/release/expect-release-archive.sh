#!/usr/bin/env bash
# Unpacks the release's binary archive ARCHIVE (notchprobe-VERSION-PLATFORM.tar.gz)
# into an empty folder, and requires the binary there to run clean from it; on a Mac
# also to be universal, for macOS 12.0 and later, and signed. --windowless is passed
# on to expect-clean-run.sh.
#   tests/packaging/release/expect-release-archive.sh [--windowless] ARCHIVE
set -euo pipefail
windowless=()
if [ "$1" = --windowless ]; then
  windowless=(--windowless)
  shift
fi
archive=$1
here=$(cd "$(dirname "$0")" && pwd)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
tar -xzf "$archive" -C "$unpacked"
bin=$unpacked/$(basename "$archive" .tar.gz)/bin/notchprobe
if [ "$(uname)" = Darwin ]; then
  "$here/../../mac-ci/expect-universal.sh" "$bin"
fi
"$here/../../run/expect-clean-run.sh" ${windowless[@]+"${windowless[@]}"} "$bin"

#!/usr/bin/env bash
# On a Mac: requires that the notchprobe binary BIN holds both architectures, each
# for macOS 12.0 and later and each signed (Apple silicon runs no unsigned code, and
# a slice left unsigned is refused where it runs). Shows each slice's signature, and
# names every slice that fails.
#   tests/mac-ci/expect-universal.sh BIN
set -euo pipefail
bin=$1
archs=$(lipo -archs "$bin")
echo "architectures: $archs"
[[ " $archs " == *" x86_64 "* && " $archs " == *" arm64 "* ]] ||
  { echo "not universal: $archs" >&2; exit 1; }
failed=0
for arch in $archs; do
  otool -arch "$arch" -l "$bin" | grep -A3 LC_BUILD_VERSION | grep -q "minos 12.0" ||
    { echo "the $arch slice is not for macOS 12.0" >&2; failed=1; }
  # NOTE: each slice by name: a bare codesign -v, and even more a bare -d, may show
  # the host's slice alone.
  echo "the $arch slice's signature:"
  codesign -d -v -a "$arch" "$bin" 2>&1 | sed 's/^/  /' || true
  codesign -v -a "$arch" "$bin" || { echo "the $arch slice is not validly signed" >&2; failed=1; }
done
exit "$failed"

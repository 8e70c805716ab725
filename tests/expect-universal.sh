#!/usr/bin/env bash
# On a Mac: requires that the notchprobe binary BIN holds both architectures, each
# for macOS 12.0 and later, and carries a valid signature (the linker's ad-hoc one,
# without which Apple silicon refuses to run it). Prints what it found.
#   tests/expect-universal.sh BIN
set -euo pipefail
bin=$1
archs=$(lipo -archs "$bin")
echo "architectures: $archs"
[[ " $archs " == *" x86_64 "* && " $archs " == *" arm64 "* ]] ||
  { echo "not universal: $archs" >&2; exit 1; }
for arch in x86_64 arm64; do
  otool -arch "$arch" -l "$bin" | grep -A3 LC_BUILD_VERSION | grep -q "minos 12.0" ||
    { echo "the $arch slice is not for macOS 12.0" >&2; exit 1; }
done
codesign -v "$bin"
echo "signature: $(codesign -dv "$bin" 2>&1 | grep '^Signature=' || echo valid)"

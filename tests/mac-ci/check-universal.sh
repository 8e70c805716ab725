#!/usr/bin/env bash
# Runs tests/mac-ci/expect-universal.sh, the Mac CI's check of the shipped binary, on
# made-up binaries with stand-ins for lipo, otool and codesign on an Apple silicon
# host, whose bare codesign -v looks at the arm64 slice alone, and with macOS's
# tools: it must pass two signed slices for macOS 12.0, and fail naming the slice
# that is not.
#   tests/mac-ci/check-universal.sh WORK_DIR
set -euo pipefail
work=$1 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/bin"
macos_path=$(bash "$here/../macos-tools/path.sh" "$work/macos")
# shellcheck source=tests/lib.sh
source "$here/../lib.sh"
cases=0

# A made-up binary is a text file, a line a slice: ARCH MINOS SIGNED (yes or no).
cat >"$work/bin/lipo" <<'STUB'
#!/bin/sh
[ "$1" = -archs ] || exit 1
awk '{printf "%s%s", sep, $1; sep = " "} END {print ""}' "$2"
STUB
cat >"$work/bin/otool" <<'STUB'
#!/bin/sh
[ "$1" = -arch ] && [ "$3" = -l ] || exit 1
awk -v arch="$2" '$1 == arch {print "Load command 9\n      cmd LC_BUILD_VERSION\n  cmdsize 32\n platform 1\n    minos " $2 "\n      sdk 26.0"}' "$4"
STUB
# codesign -v [-a ARCH] FILE, codesign -d -v -a ARCH FILE. With no -a, the host's
# slice, arm64, alone.
cat >"$work/bin/codesign" <<'STUB'
#!/bin/sh
display=no arch=arm64
while [ $# -gt 1 ]; do
  case $1 in
    -d) display=yes ;;
    -a) arch=$2; shift ;;
  esac
  shift
done
signed=$(awk -v arch="$arch" '$1 == arch {print $3}' "$1")
if [ "$signed" != yes ]; then
  echo "$1: code object is not signed at all" >&2
  exit 1
fi
[ "$display" = no ] || printf 'Executable=%s\nIdentifier=notchprobe\nFormat=Mach-O thin (%s)\nSignature=adhoc\n' "$1" "$arch" >&2
STUB
chmod 755 "$work/bin"/*

#   status|slices (; between them)|what it says|why
while IFS='|' read -r status slices says why; do
  cases=$((cases + 1))
  printf '%s\n' "$slices" | tr ';' '\n' >"$work/notchprobe"
  got=0
  PATH=$work/bin:$macos_path bash "$here/expect-universal.sh" "$work/notchprobe" >"$work/out" 2>&1 || got=$?
  [ "$got" = "$status" ] || fail "$why: status $got, not $status: $(cat "$work/out")"
  grep -qF -- "$says" "$work/out" || fail "$why: no '$says' in: $(cat "$work/out")"
done <<'CASES'
0|arm64 12.0 yes;x86_64 12.0 yes|Format=Mach-O thin (x86_64)|two signed slices, each signature shown
1|arm64 12.0 yes;x86_64 12.0 no|the x86_64 slice is not validly signed|the linker signs arm64 alone, and a bare codesign -v here looks at arm64 alone
1|arm64 12.0 no;x86_64 12.0 yes|the arm64 slice is not validly signed|an arm64 slice that lost its signature
1|arm64 12.0 yes|not universal|arm64 alone
1|arm64 12.0 yes;x86_64 13.0 yes|the x86_64 slice is not for macOS 12.0|a slice for a later macOS
CASES
finish "expect-universal.sh: $cases cases"

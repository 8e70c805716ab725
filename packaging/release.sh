#!/usr/bin/env bash
# Makes every file of a release of the committed tree, and publishes nothing:
#   packaging/release.sh OUTDIR BASEURL HOMEPAGE
# BASEURL is where the files will be downloadable (https://, or file:/// for a
# local tap), HOMEPAGE the project's https:// page. Into OUTDIR it writes:
#   notchprobe-VERSION.tar.gz           the source, by git archive
#   notchprobe-VERSION-PLATFORM.tar.gz  the release preset's build, by cpack from the
#                                       install rules (macos-universal on a Mac)
#   SHA256SUMS                          of both, for shasum -a 256 -c or sha256sum -c
#   notchprobe.rb                       the Homebrew formula for the source archive
# It stops, with nothing left in OUTDIR, where the versions disagree, the tree has
# uncommitted changes, OUTDIR holds a release already, or any file cannot be made.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 OUTDIR BASEURL HOMEPAGE" >&2
  exit 2
fi
out=$1 base=${2%/} homepage=$3
# Stops with MESSAGE.
die() {
  echo "release.sh: $*" >&2
  exit 1
}

case $out in /*) ;; *) out=$PWD/$out ;; esac
cd "$(dirname "$0")/.."
version=$(packaging/version.sh)
name=notchprobe-$version
source_archive=$name.tar.gz
formula=packaging/homebrew/formula.sh
# The formula script is what takes or refuses the URLs; asked before any work.
bash "$formula" "$base/$source_archive" "$(printf '0%.0s' {1..64})" "$homepage" >/dev/null ||
  die "BASEURL and HOMEPAGE must be URLs the formula can hold"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || die "$PWD is not a git checkout"
# NOTE: git archive packs the committed tree, so a change not committed, or a file
# not added, would be missing from the source archive yet built into the binary.
[ -z "$(git status --porcelain)" ] ||
  die "the tree has uncommitted changes, which the source archive would not hold:" \
    "$(git status --porcelain | head -n 5 | tr '\n' ' ')"

made_out=0
if [ -d "$out" ]; then
  for file in "$out"/notchprobe-* "$out/SHA256SUMS" "$out/notchprobe.rb"; do
    [ ! -e "$file" ] || die "$out holds a release already ($(basename "$file")); give an empty folder"
  done
else
  mkdir -p "$out" && made_out=1
fi
out=$(cd "$out" && pwd)
# Everything is made in a folder of its own inside OUTDIR, and moved in only once
# all of it is there, so a failure leaves no half-made release behind.
stage=$(mktemp -d "$out/.release.XXXXXX")
work=$(mktemp -d)
cleanup() {
  rm -rf "$stage" "$work"
  [ "$made_out" = 0 ] || rmdir "$out" 2>/dev/null || true
}
trap cleanup EXIT

source tools/setup.sh
need_build_tools

git archive --prefix="$name/" -o "$stage/$source_archive" HEAD
# The binary is built from the source archive itself, so it holds exactly what
# that archive does.
tar -xzf "$stage/$source_archive" -C "$work"
(cd "$work/$name" && cmake --workflow --preset release) >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; die "the release preset did not build"; }
cpack -G TGZ --config "$work/$name/build/release/CPackConfig.cmake" -B "$work/cpack" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; die "cpack did not make the archive"; }
binaries=("$work/cpack/$name"-*.tar.gz)
[ ${#binaries[@]} = 1 ] && [ -f "${binaries[0]}" ] || die "cpack made no one $name-*.tar.gz"
binary_archive=$(basename "${binaries[0]}")
mv "${binaries[0]}" "$stage/$binary_archive"

(cd "$stage" && sha256 "$source_archive" "$binary_archive") >"$stage/SHA256SUMS"
sum=$(awk -v f="$source_archive" '$2 == f {print $1}' "$stage/SHA256SUMS")
bash "$formula" "$base/$source_archive" "$sum" "$homepage" >"$stage/notchprobe.rb"

files=("$source_archive" "$binary_archive" SHA256SUMS notchprobe.rb)
moved=()
for file in "${files[@]}"; do
  # NOTE: -n, so that a file that appeared in OUTDIR meanwhile is never replaced.
  mv -n "$stage/$file" "$out/$file" || true
  if [ -e "$stage/$file" ]; then
    for done_file in ${moved[@]+"${moved[@]}"}; do rm -f "$out/$done_file"; done
    die "$out/$file appeared while the release was made"
  fi
  moved+=("$file")
done
made_out=0
echo "notchprobe $version in $out:"
printf '  %s\n' "${files[@]}"

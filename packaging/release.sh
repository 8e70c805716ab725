#!/usr/bin/env bash
# Makes every file of a release of the committed tree, and publishes nothing:
#   packaging/release.sh OUTDIR BASEURL
# BASEURL is where the files will be downloadable (https://, or file:/// for a
# local tap; a GitHub release's must be its download folder for vVERSION). The
# project's home, which the files link, is the tree's own (packaging/lib.sh).
# Into OUTDIR, outside the source tree, it writes:
#   notchprobe-VERSION.tar.gz           the source, by git archive
#   notchprobe-VERSION-PLATFORM.tar.gz  the release preset's build, by cpack from the
#                                       install rules (macos-universal on a Mac)
#   notchprobe-VERSION.TAG.bottle.tar.gz  on a Mac, Homebrew bottles of that same
#                                       installed tree, for arm64_monterey and monterey
#   notchprobe-VERSION.tgz              on a Mac, the npm package of that same tree
#   notchprobe.rb                       the Homebrew formula: the source archive, and
#                                       on a Mac the bottles at BASEURL
#   BUILDINFO                           the commit, and the tools that built it
#   SHA256SUMS                          of every other file, for shasum -a 256 -c
# The same commit gives the same bytes: entry times are the commit's (or
# SOURCE_DATE_EPOCH's) and the umask is fixed. The binary archive's owner ids are 0
# where the CMake in use allows it (4.3 and later), but CPack takes the owner's and
# group's names from the builder's disk. On a Mac the npm package needs node and
# npm. It stops, with nothing left in OUTDIR, where no OUTDIR is given or it is the
# source tree itself, BASEURL is not a URL the formula can hold, a
# GitHub BASEURL is the download folder of another tag than vVERSION, the versions
# disagree, the tree is not a git checkout or has uncommitted or untracked files,
# OUTDIR holds a release already, or any file cannot be made.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 OUTDIR BASEURL" >&2
  exit 2
fi
out=$1 base=${2%/}
# Stops with MESSAGE.
die() {
  echo "release.sh: $*" >&2
  exit 1
}
# NOTE: modes of the files and folders made follow the umask, and the archives
# record them.
umask 022

[ -n "$out" ] || die "OUTDIR is empty; give the folder the release goes into"
case $out in /*) ;; *) out=$PWD/$out ;; esac
cd "$(dirname "$0")/.."
if [ -d "$out" ] && [ "$(cd "$out" && pwd -P)" = "$(pwd -P)" ]; then
  die "OUTDIR is the source tree itself; give a folder outside it"
fi
version=$(packaging/version.sh)
# shellcheck source=packaging/lib.sh
source packaging/lib.sh
# shellcheck source=packaging/homebrew/tags.sh
source packaging/homebrew/tags.sh
homepage=$(tree_home .) || die "the tree names no home"
name=notchprobe-$version
source_archive=$name.tar.gz
formula=packaging/homebrew/formula.sh
# The formula script is what takes or refuses the URLs; asked before any work.
bash "$formula" "$base/$source_archive" "$(printf '0%.0s' {1..64})" "$homepage" >/dev/null ||
  die "BASEURL must be a URL the formula can hold, and the home ($homepage) too"
case $base in https://github.com/*/releases/download/*)
  [ "${base##*/}" = "v$version" ] ||
    die "BASEURL is the download folder of ${base##*/}, not of v$version, this release's tag" ;;
esac
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || die "$PWD is not a git checkout"
# NOTE: git archive packs the committed tree, so a change not committed, or a file
# not added, would be missing from the source archive yet built into the binary.
[ -z "$(git status --porcelain)" ] ||
  die "the tree has uncommitted changes, which the source archive would not hold:" \
    "$(git status --porcelain | head -n 5 | tr '\n' ' ')"
commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD)}
whole_seconds "$SOURCE_DATE_EPOCH" || die "SOURCE_DATE_EPOCH must be a whole number of seconds: $SOURCE_DATE_EPOCH"

made_out=0
if [ -d "$out" ]; then
  for file in "$out"/notchprobe-* "$out/SHA256SUMS" "$out/notchprobe.rb" "$out/BUILDINFO"; do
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
build=$work/$name/build/release
(cd "$work/$name" && cmake --workflow --preset release) >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; die "the release preset did not build"; }
cpack -G TGZ --config "$build/CPackConfig.cmake" -B "$work/cpack" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; die "cpack did not make the archive"; }
binaries=("$work/cpack/$name"-*.tar.gz)
[ ${#binaries[@]} -eq 1 ] && [ -f "${binaries[0]}" ] || die "cpack made no one $name-*.tar.gz"
binary_archive=$(basename "${binaries[0]}")
mv "${binaries[0]}" "$stage/$binary_archive"

# Bottles and the npm package hold the binary archive's own tree, so that all of
# them ship the same bytes.
bottles=() npm_package=
if [[ $binary_archive == *-macos-universal.tar.gz ]]; then
  tar -xzf "$stage/$binary_archive" -C "$work"
  # shellcheck disable=SC2086 # a list of words
  bash packaging/homebrew/bottle.sh "$work/${binary_archive%.tar.gz}" "$stage" $release_bottle_tags >/dev/null ||
    die "the bottles could not be made"
  for tag in $release_bottle_tags; do
    bottles+=("$tag:$(cd "$stage" && sha256 "$name.$tag.bottle.tar.gz" | cut -d ' ' -f 1)")
  done
  bash packaging/npm/pack.sh "$work/${binary_archive%.tar.gz}" "$stage" >/dev/null ||
    die "the npm package could not be made"
  npm_package=$name.tgz
else
  echo "no universal macOS binary here ($binary_archive), so no Homebrew bottles and no npm package"
fi

sum=$(cd "$stage" && sha256 "$source_archive" | cut -d ' ' -f 1)
bottle_args=()
((${#bottles[@]} == 0)) || bottle_args=("$base" "${bottles[@]}")
bash "$formula" "$base/$source_archive" "$sum" "$homepage" ${bottle_args[@]+"${bottle_args[@]}"} \
  >"$stage/notchprobe.rb"

# What a rebuild needs to match these bytes: the commit, its time, and the tools.
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
{
  echo "notchprobe $version"
  echo "commit: $commit"
  echo "SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH"
  echo "system: $(uname -s) $(uname -m)"
  echo "compiler: $("$compiler" --version 2>/dev/null | head -n 1)"
  if [ "$(uname)" = Darwin ]; then
    echo "SDK: macOS $(xcrun --show-sdk-version) ($(xcrun --show-sdk-build-version))"
  elif command -v getconf >/dev/null && getconf GNU_LIBC_VERSION >/dev/null 2>&1; then
    echo "C library: $(getconf GNU_LIBC_VERSION)"
  fi
  echo "cmake: $(cmake --version | head -n 1)"
  echo "git: $(git --version)"
  [ -z "$npm_package" ] || echo "npm: $(npm --version) (node $(node --version))"
} >"$stage/BUILDINFO"

files=("$source_archive" "$binary_archive")
for bottle in ${bottles[@]+"${bottles[@]}"}; do files+=("$name.${bottle%%:*}.bottle.tar.gz"); done
files+=(${npm_package:+"$npm_package"})
files+=(notchprobe.rb BUILDINFO)
(cd "$stage" && sha256 "${files[@]}") >"$stage/SHA256SUMS"
files+=(SHA256SUMS)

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

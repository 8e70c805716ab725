#!/usr/bin/env bash
# Makes a release with packaging/release.sh from a clean copy of the source tree
# (its committed files and those not yet committed), and checks every file it
# writes; then that it stops, leaving no release file behind, where it must. The
# release scripts run with stand-ins for macOS's tools, as they run on a Mac.
#   tests/packaging/release/check-release.sh SOURCE_DIR WORK_DIR
# Exits 77 (not run) where SOURCE_DIR is not a git clone, as in a source archive.
set -euo pipefail
export LC_ALL=C
source_dir=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
base=https://example.org/notchprobe/releases/download/v0

# shellcheck source=packaging/lib.sh
source "$here/../../../packaging/lib.sh"

# shellcheck source=tests/lib.sh
source "$here/../../lib.sh"
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "not run: $source_dir is not a git clone"; exit 77; }
rm -rf "$work" && mkdir -p "$work/tree"
macos_path=$(bash "$here/../../macos-tools/path.sh" "$work/macos")
# Runs COMMAND with macOS's tools.
on_macos() { PATH=$macos_path "$@"; }
copy_working_tree "$source_dir" "$work/tree"
version=$(on_macos bash "$work/tree/packaging/version.sh")
# shellcheck source=packaging/lib.sh
source "$work/tree/packaging/lib.sh"
homepage=$(tree_home "$work/tree")
name=notchprobe-$version

# OUTDIR is given relative to the folder release.sh is run from.
out=$work/release
(cd "$work" && on_macos bash tree/packaging/release.sh release "$base") >"$work/release.log" 2>&1 ||
  { cat "$work/release.log"; echo "FAIL: release.sh did not make a release"; exit 1; }
binary_archive=$(cd "$out" && ls "$name"-*-*.tar.gz)
release_files=("$name.tar.gz" "$binary_archive" notchprobe.rb BUILDINFO SHA256SUMS)
# A universal binary, on a Mac, comes with Homebrew's bottles of it and the npm
# package that carries it; elsewhere the script says there are none.
if [[ $binary_archive == *-macos-universal.tar.gz ]]; then
  release_files+=("$name.arm64_monterey.bottle.tar.gz" "$name.monterey.bottle.tar.gz" "$name.tgz")
else
  grep -q "so no Homebrew bottles and no npm package" "$work/release.log" ||
    fail "release.sh did not say why it made no bottles or npm package: $(cat "$work/release.log")"
fi
[ "$(cd "$out" && ls -A | sort)" = "$(printf '%s\n' "${release_files[@]}" | sort)" ] ||
  fail "OUTDIR holds other files than the release's: $(ls -A "$out")"
(cd "$out" && sha256 -c SHA256SUMS >/dev/null) || fail "the checksums do not check"
[ "$(awk '{print $2}' "$out/SHA256SUMS" | sort)" = "$(printf '%s\n' "${release_files[@]}" | grep -vx SHA256SUMS | sort)" ] ||
  fail "SHA256SUMS does not list every other file once: $(cat "$out/SHA256SUMS")"
[ "$(wc -l <"$out/SHA256SUMS")" -eq $((${#release_files[@]} - 1)) ] || fail "SHA256SUMS lists a file twice"
grep -qx "commit: $(git -C "$work/tree" rev-parse HEAD)" "$out/BUILDINFO" || fail "BUILDINFO names another commit"
for tool in compiler cmake git; do
  grep -Eq "^$tool: .*[0-9]" "$out/BUILDINFO" || fail "BUILDINFO does not say which $tool: $(cat "$out/BUILDINFO")"
done

# The same bytes again: from another clone at another path, later, under another
# umask.
git clone -q "$work/tree" "$work/other clone"
(umask 077 && cd "$work" && on_macos bash "other clone/packaging/release.sh" again "$base") \
  >"$work/again.log" 2>&1 || { cat "$work/again.log"; fail "release.sh did not make the release again"; }
cmp -s "$out/SHA256SUMS" "$work/again/SHA256SUMS" ||
  fail "the same commit gave other bytes: $(diff "$out/SHA256SUMS" "$work/again/SHA256SUMS")"

# The source archive: the committed tree under one folder, which builds with plain
# CMake into a binary that prints the line.
mkdir "$work/source"
tar -xzf "$out/$name.tar.gz" -C "$work/source"
[ "$(ls -A "$work/source")" = "$name" ] || fail "the source archive's top is not $name/"
diff -r -x .git "$work/tree" "$work/source/$name" >/dev/null || fail "the source archive is not the committed tree"
if cmake -S "$work/source/$name" -B "$work/source-build" -DBUILD_TESTING=OFF >"$work/plain.log" 2>&1 &&
  cmake --build "$work/source-build" >>"$work/plain.log" 2>&1; then
  on_macos bash "$here/../../run/expect-clean-run.sh" --windowless "$work/source-build/notchprobe" >/dev/null ||
    fail "the binary built from the source archive did not print the line"
else
  cat "$work/plain.log"
  fail "the source archive did not build with plain CMake"
fi

# The binary archive: what the install rules install, under one folder, and a
# binary that runs from wherever it is unpacked.
listed=$(tar -tzf "$out/$binary_archive")
for file in bin/notchprobe share/man/man1/notchprobe.1 share/doc/notchprobe/README.md \
  share/notchprobe/examples/README.md share/notchprobe/examples/sketchybar/plugins/notch.sh; do
  grep -qx "${binary_archive%.tar.gz}/$file" <<<"$listed" || fail "the binary archive has no $file"
done
tar -xzOf "$out/$binary_archive" "${binary_archive%.tar.gz}/share/doc/notchprobe/README.md" |
  grep -qF "]($homepage/blob/HEAD/examples/README.md" || fail "the binary archive's README does not link $homepage"
on_macos bash "$here/expect-release-archive.sh" --windowless "$out/$binary_archive" >/dev/null ||
  fail "the binary from the archive did not run clean"

# The formula: the source archive at BASEURL, with its checksum, in valid Ruby.
grep -qx "  url \"$base/$name.tar.gz\"" "$out/notchprobe.rb" || fail "the formula's url"
grep -qx "  sha256 \"$(sha256 "$out/$name.tar.gz" | cut -d ' ' -f 1)\"" "$out/notchprobe.rb" ||
  fail "the formula's sha256 is not the source archive's"
grep -qx "  homepage \"$homepage\"" "$out/notchprobe.rb" || fail "the formula's homepage"
if command -v ruby >/dev/null; then
  ruby -c "$out/notchprobe.rb" >/dev/null || fail "the formula is not valid Ruby"
fi

# The release's notes: the newest dated section's entries, and nothing of another;
# where the version is not yet dated, as before a release, first given a home and
# dated in a copy as the owner's two commands do it, and refused as it is.
dated=$work/tree
if ! grep -q "^## \[$version\] - " "$work/tree/CHANGELOG.md"; then
  on_macos bash "$work/tree/packaging/release-notes.sh" "$work/tree" >/dev/null 2>"$work/undated.log" &&
    fail "release notes of a version with no dated section"
  grep -qF "a release needs \"## [Unreleased]\" renamed \"## [$version] - YYYY-MM-DD\"" "$work/undated.log" ||
    fail "an undated version's notes were refused without saying why: $(cat "$work/undated.log")"
  dated=$work/dated
  git clone -q "$work/tree" "$dated"
  if [ "$homepage" = "$placeholder_home" ]; then
    on_macos bash "$dated/packaging/set-home.sh" https://github.com/example-owner/notchprobe >/dev/null
    commit "$dated" "the home"
  fi
  SOURCE_DATE_EPOCH=1799020800 on_macos bash "$dated/packaging/prepare-release.sh" "$version" >/dev/null ||
    fail "prepare-release.sh did not date $version"
fi
notes=$(on_macos bash "$dated/packaging/release-notes.sh" "$dated") || fail "no release notes"
[ -n "$notes" ] && ! grep -q '^## ' <<<"$notes" || fail "the release notes hold other sections: $notes"

# Where release.sh must stop: a case, what is done to a copy of the tree first, the
# folder it makes the release in, what it says, and the BASEURL (default: a good
# one). Each stops with status 1 and
# leaves no release file there (the folder of the first run keeps its release).
stops=0
# An OUTDIR of TREE stands for the clone itself, given as "." from inside it.
refused() {
  local why=$1 change=$2 into=$3 says=$4 url=${5:-$base} tree=$work/case-$stops status=0 before="" given
  stops=$((stops + 1))
  git clone -q "$work/tree" "$tree"
  (cd "$tree" && eval "$change")
  given=$into
  [ "$into" != TREE ] || { into=$tree given=.; }
  [ ! -d "$into" ] || before=$(cd "$into" && ls -A && { cat SHA256SUMS 2>/dev/null || :; })
  (cd "$tree" && on_macos bash packaging/release.sh "$given" "$url") >"$work/stop.log" 2>&1 ||
    status=$?
  [ "$status" = 1 ] || fail "$why: status $status, not 1"
  grep -qF -- "$says" "$work/stop.log" || fail "$why: no '$says' in: $(cat "$work/stop.log")"
  if [ -n "$before" ]; then
    [ "$(cd "$into" && ls -A && { cat SHA256SUMS 2>/dev/null || :; })" = "$before" ] || fail "$why: the files there changed"
  elif [ -d "$into" ]; then
    fail "$why: left $into behind: $(ls -A "$into")"
  fi
}
refused "a man page of another version" \
  "sed -i.bak 's/^\\.Os notchprobe .*/.Os notchprobe 9.9.9/' doc/notchprobe.1 && rm doc/notchprobe.1.bak && commit . 'bump'" \
  "$work/stop-page" "the man page (.Os) 9.9.9"
# NOTE: the later section goes where the newest one stands, under Unreleased,
# which is the end of the file only while nothing is dated.
refused "a changelog whose newest dated section is a later version" \
  "awk '{ print } /^## \\[Unreleased\\]\$/ { print \"\"; print \"## [99.0.0] - 2027-01-04\"; print \"\"; print \"- Later.\" }' CHANGELOG.md >later && mv later CHANGELOG.md && commit . 'bump'" \
  "$work/stop-changelog" "older than CHANGELOG.md's newest dated section 99.0.0"
refused "a changelog with neither the version's section nor Unreleased" \
  "sed -i.bak -e '/^## \\[Unreleased\\]\$/d' -e 's/^## \\[$version\\] - .*/## [0.9.0] - 2026-01-01/' CHANGELOG.md && rm CHANGELOG.md.bak && commit . 'bump'" \
  "$work/stop-unreleased" "has neither"
refused "a change not committed" "echo '// changed' >>src/main.cpp" \
  "$work/stop-uncommitted" "uncommitted changes"
refused "a file not added" "echo new >notes.txt" "$work/stop-untracked" "uncommitted changes"
refused "a second run into the same folder" ":" "$out" "holds a release already"
# NOTE: the build fails only after the source archive is made, in the stage.
refused "a source that does not build leaves no half-made release" \
  "echo 'int broken(' >>src/main.cpp && commit . 'break'" "$work/stop-build" "did not build"
refused "a BASEURL the formula cannot hold" ":" "$work/stop-url" "BASEURL must be a URL the formula can hold" \
  'https://example.org/"#{system("id")}'
refused "a GitHub BASEURL of another tag" ":" "$work/stop-tag" "not of v$version" \
  https://github.com/owner/notchprobe/releases/download/v9.9.9
refused "an empty OUTDIR" ":" "" "OUTDIR is empty"
refused "the source tree as OUTDIR" ":" TREE "the source tree itself"
[ -z "$(git -C "$work/case-$((stops - 1))" status --porcelain)" ] ||
  fail "the source tree as OUTDIR: the tree is no longer clean"

finish "release.sh: a release checked, $stops stops"

#!/usr/bin/env bash
# Runs packaging/homebrew/bottle.sh with macOS's tools on a made-up installed tree:
# one bottle a tag, named as brew asks a root URL for, each a keg notchprobe/VERSION/
# of the whole tree with sorted entries owned by 0, the same bytes for every tag
# and every run; and no file at all for an unknown tag or a tree without the tool.
#   tests/packaging/homebrew/check-bottles.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
# shellcheck source=tests/lib.sh
source "$source_dir/tests/lib.sh"
rm -rf "$work" && mkdir -p "$work"
macos_path=$(bash "$source_dir/tests/macos-tools/path.sh" "$work/macos")
bottle() { PATH=$macos_path bash "$source_dir/packaging/homebrew/bottle.sh" "$@"; }
version=$(bash "$source_dir/packaging/version.sh" "$source_dir")

stage=$work/stage
mkdir -p "$stage/bin" "$stage/share/man/man1" "$stage/share/doc/notchprobe"
printf '#!/bin/sh\necho made-up\n' >"$stage/bin/notchprobe"
chmod 755 "$stage/bin/notchprobe"
echo '.Dd page' >"$stage/share/man/man1/notchprobe.1"
echo '# readme' >"$stage/share/doc/notchprobe/README.md"

bottle "$stage" "$work/out" arm64_monterey monterey >/dev/null || fail "bottle.sh refused a good tree"
names=$(cd "$work/out" && ls)
[ "$names" = "$(printf 'notchprobe-%s.arm64_monterey.bottle.tar.gz\nnotchprobe-%s.monterey.bottle.tar.gz' "$version" "$version")" ] ||
  fail "the bottles are named: $names"
cmp -s "$work/out/notchprobe-$version.arm64_monterey.bottle.tar.gz" \
  "$work/out/notchprobe-$version.monterey.bottle.tar.gz" || fail "the two tags' bottles differ"
keg=notchprobe/$version
# Sorted, a folder before what it holds; 0 for owners; modes from the executable bit.
expected="drwxr-xr-x 0/0 notchprobe
drwxr-xr-x 0/0 $keg
drwxr-xr-x 0/0 $keg/bin
-rwxr-xr-x 0/0 $keg/bin/notchprobe
drwxr-xr-x 0/0 $keg/share
drwxr-xr-x 0/0 $keg/share/doc
drwxr-xr-x 0/0 $keg/share/doc/notchprobe
-rw-r--r-- 0/0 $keg/share/doc/notchprobe/README.md
drwxr-xr-x 0/0 $keg/share/man
drwxr-xr-x 0/0 $keg/share/man/man1
-rw-r--r-- 0/0 $keg/share/man/man1/notchprobe.1"
# bsdtar's listing, as macOS's tar gives it: mode, links, uid, gid, size, date, name.
listed=$(PATH=$macos_path LC_ALL=C tar --numeric-owner -tvzf "$work/out/notchprobe-$version.monterey.bottle.tar.gz" |
  awk '{sub(/\/$/, "", $NF); print $1, $3 "/" $4, $NF}')
[ "$listed" = "$expected" ] || fail "the keg holds:
$listed"
mkdir "$work/poured"
tar -xzf "$work/out/notchprobe-$version.monterey.bottle.tar.gz" -C "$work/poured"
diff -r "$stage" "$work/poured/$keg" >/dev/null || fail "the keg is not the installed tree"

# The same bytes again: from an untouched tree, and from a touched one under
# SOURCE_DATE_EPOCH, whose time every entry then carries, and another umask.
bottle "$stage" "$work/again" monterey >/dev/null
cmp -s "$work/out/notchprobe-$version.monterey.bottle.tar.gz" "$work/again/notchprobe-$version.monterey.bottle.tar.gz" ||
  fail "a second run gave other bytes"
epoch=1765929600
SOURCE_DATE_EPOCH=$epoch bottle "$stage" "$work/dated" monterey >/dev/null
touch "$stage/bin/notchprobe"
(umask 077 && SOURCE_DATE_EPOCH=$epoch bottle "$stage" "$work/dated-again" monterey >/dev/null)
cmp -s "$work/dated/notchprobe-$version.monterey.bottle.tar.gz" "$work/dated-again/notchprobe-$version.monterey.bottle.tar.gz" ||
  fail "SOURCE_DATE_EPOCH and another umask gave other bytes"
# The file's mode and an entry's time, asked of perl: stat's options differ on a Mac.
[ "$(perl -e 'printf "%o", (stat shift)[2] & 0777' "$work/dated-again/notchprobe-$version.monterey.bottle.tar.gz")" = 644 ] ||
  fail "a bottle made under umask 077 is not readable by all"
mkdir "$work/dated-keg"
tar -xzf "$work/dated/notchprobe-$version.monterey.bottle.tar.gz" -C "$work/dated-keg"
[ "$(perl -e 'print +(stat shift)[9]' "$work/dated-keg/$keg/bin/notchprobe")" = "$epoch" ] || fail "an entry not dated SOURCE_DATE_EPOCH"

# Refusals: status 2, a reason, and no OUTDIR made.
#   why|STAGE|tags|what it says
while IFS='|' read -r why tree tags says; do
  status=0
  # shellcheck disable=SC2086 # the tags are words
  bottle "$tree" "$work/refused" $tags >"$work/said" 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$why: status $status, not 2"
  grep -qF "$says" "$work/said" || fail "$why: no '$says' in: $(cat "$work/said")"
  [ ! -e "$work/refused" ] || fail "$why: wrote $(ls -A "$work/refused")"
done <<CASES
a tag brew does not know|$stage|monterey bigsur|bigsur is not a macOS bottle tag
arm64_ alone|$stage|arm64_|arm64_ is not a macOS bottle tag
a Linux tag|$stage|x86_64_linux|x86_64_linux is not a macOS bottle tag
no tag at all|$stage||usage
a tree without the tool|$work/stage/share|monterey|holds no bin/notchprobe
CASES

finish "bottle.sh"

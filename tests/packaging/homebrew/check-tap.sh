#!/usr/bin/env bash
# Runs packaging/homebrew/update-tap.sh with macOS's tools on a made-up clone of the
# tap: each new formula is one commit "notchprobe VERSION"; the formula already
# there is no commit and no failure; an older one, or a folder that is no clone,
# is refused and changes nothing.
#   tests/packaging/homebrew/check-tap.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
# shellcheck source=tests/lib.sh
source "$source_dir/tests/lib.sh"
rm -rf "$work" && mkdir -p "$work"
macos_path=$(bash "$source_dir/tests/macos-tools/path.sh" "$work/macos")
sum=$(printf '0%.0s' {1..64}) other=$(printf 'a%.0s' {1..64})
# Writes the formula of VERSION to WORK/VERSION.rb, with a bottle block when given
# one's checksum.
formula() {
  local bottles=()
  [ -z "${2:-}" ] || bottles=(https://example.org/download "monterey:$2")
  bash "$source_dir/packaging/homebrew/formula.sh" "https://example.org/notchprobe-$1.tar.gz" "$sum" \
    https://example.org ${bottles[@]+"${bottles[@]}"} >"$work/$1.rb"
}
tap=$work/tap
git -c init.defaultBranch=main init -q "$tap"
git -C "$tap" config user.name check && git -C "$tap" config user.email check@localhost

# update STATUS WHY FORMULA [TAP]: update-tap.sh exits with STATUS.
update() {
  local status=$1 why=$2 got=0
  PATH=$macos_path bash "$source_dir/packaging/homebrew/update-tap.sh" "${4:-$tap}" "$3" >"$work/said" 2>&1 || got=$?
  [ "$got" = "$status" ] || fail "$why: status $got, not $status: $(cat "$work/said")"
}
log() { git -C "$tap" log --format=%s 2>/dev/null | tr '\n' ',' || true; }

formula 1.0.0 && update 0 "the first formula" "$work/1.0.0.rb"
[ "$(log)" = "notchprobe 1.0.0," ] || fail "the first formula made the commits: $(log)"
cmp -s "$work/1.0.0.rb" "$tap/Formula/notchprobe.rb" || fail "the tap's formula is not the one given"
update 0 "the same formula again" "$work/1.0.0.rb"
[ "$(log)" = "notchprobe 1.0.0," ] || fail "the same formula again made a commit: $(log)"
grep -q "already" "$work/said" || fail "the same formula again said: $(cat "$work/said")"
formula 1.0.0 "$other" && update 0 "the same version, now with bottles" "$work/1.0.0.rb"
[ "$(log)" = "notchprobe 1.0.0,notchprobe 1.0.0," ] || fail "bottles added made the commits: $(log)"
formula 1.10.0 && update 0 "a newer version, 1.10.0 after 1.0.0" "$work/1.10.0.rb"
formula 1.9.0 && update 1 "an older version, 1.9.0 after 1.10.0" "$work/1.9.0.rb"
grep -q "newer than 1.9.0" "$work/said" || fail "the older formula's refusal said: $(cat "$work/said")"
[ "$(log)" = "notchprobe 1.10.0,notchprobe 1.0.0,notchprobe 1.0.0," ] || fail "the tap's history is: $(log)"
cmp -s "$work/1.10.0.rb" "$tap/Formula/notchprobe.rb" || fail "an older formula replaced the newer one"
[ -z "$(git -C "$tap" status --porcelain)" ] || fail "the tap was left with changes: $(git -C "$tap" status --porcelain)"
mkdir "$work/not-a-clone"
update 1 "a folder that is not a clone" "$work/1.10.0.rb" "$work/not-a-clone"
[ -z "$(ls -A "$work/not-a-clone")" ] || fail "wrote into a folder that is not a clone"

finish "update-tap.sh"

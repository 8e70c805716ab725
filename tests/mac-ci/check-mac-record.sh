#!/usr/bin/env bash
# Runs mac-record.sh, the Mac CI job's last step, on made-up record folders, with
# macOS's tools, and with macOS's bash where NOTCHPROBE_MAC_BASH names one: a
# full record gives exactly mac-record/full.md and full.json; one whose steps
# failed names each failure with its reason; an empty one is "not recorded"
# throughout and still succeeds.
#   tests/mac-ci/check-mac-record.sh WORK_DIR
set -euo pipefail
work=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib.sh
source "$here/../lib.sh"
rm -rf "$work" && mkdir -p "$work"
work=$(cd "$work" && pwd)
macos_path=$(bash "$here/../macos-tools/path.sh" "$work/macos" 2>/dev/null)
shell=${NOTCHPROBE_MAC_BASH:-bash}
fixtures=$here/mac-record
# Runs the script on the record folder DIR; its output goes to DIR.out, and its
# status is returned.
record() {
  PATH=$macos_path GITHUB_STEP_SUMMARY=$1.page "$shell" "$here/mac-record.sh" "$@" >"$1.out" 2>&1
}
# Fails with WHY unless the summary of DIR holds exactly the line LINE.
has_row() {
  grep -Fqx -- "$2" "$1/summary.md" || fail "$3: no row '$2' in:
$(cat "$1/summary.md")"
}
# Prints the JSON file FILE's member at PATH (a JavaScript expression on r), where
# node is there to parse it; "unparsed" otherwise.
json_at() {
  command -v node >/dev/null || { echo unparsed; return 0; }
  node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")); console.log(JSON.stringify(eval(process.argv[2])))' "$1" "$2"
}

# A full record: the exact page and JSON, the page appended to the run's summary
# after what was there, and printed.
cp -R "$fixtures/full" "$work/full"
echo "an earlier step's summary" >"$work/full.page"
record "$work/full" || fail "a full record: status $?: $(cat "$work/full.out")"
cmp -s "$work/full/summary.md" "$fixtures/full.md" ||
  fail "a full record: the page differs: $(diff "$fixtures/full.md" "$work/full/summary.md")"
cmp -s "$work/full/record.json" "$fixtures/full.json" ||
  fail "a full record: the JSON differs: $(diff "$fixtures/full.json" "$work/full/record.json")"
[ "$(cat "$work/full.page")" = "an earlier step's summary
$(cat "$fixtures/full.md")" ] || fail "a full record: the run's summary is not what was there, then the page"
cmp -s "$work/full.out" "$fixtures/full.md" || fail "a full record: it printed other than the page"

# Steps failed, one skipped, and a report that failed under continue-on-error,
# whose conclusion says success; evidence that is missing, or that says trouble.
failed_dir=$work/failed
cp -R "$fixtures/full" "$failed_dir"
awk '/"(build|universal|clean|leaks|nobody|again|brew|startup)": \{/ { fails = 1 } /"npm": \{/ { skips = 1 }
  /"outcome"/ && fails { sub(/"success"/, "\"failure\""); fails = 0 }
  /"outcome"/ && skips { sub(/"success"/, "\"skipped\""); skips = 0 } { print }' \
  "$fixtures/full/steps.json" >"$failed_dir/steps.json"
for id in clean leaks nobody again brew startup; do echo 1 >"$failed_dir/$id.exit"; done
# Stopped: by a signal its trap recorded, and before any trap could run.
echo SIGTERM >"$failed_dir/universal.exit"
printf 'checking the arm64 slice\n' >"$failed_dir/universal.log"
printf -- '-- Configuring done\n' >"$failed_dir/build.log"
# A last line of 199 bytes and then a two-byte character, which the cut keeps whole.
{ printf 'x%.0s' $(seq 199); printf '\303\251 and more\n'; } >"$failed_dir/clean.log"
printf 'Process 412: 1 leak for 16 total leaked bytes.\nleaks: found a leak, at try 1 of 5\n' >"$failed_dir/leaks.log"
printf 'a|b "quoted" \\ back <b> & c\r\nsecond line\n' >"$failed_dir/nobody.stderr"
echo 1 >"$failed_dir/nobody.status"
printf 'objc[812]: MISSING POOLS: (0x1f) Object 0x6000 of class NSScreen autoreleased with no pool in place\nobjc[812]: MISSING POOLS: (0x1f) Object 0x6010 of class __NSArrayM autoreleased with no pool in place\n' \
  >"$failed_dir/clean.stderr"
echo "release made twice: other bytes (SHA256SUMS differ)" >"$failed_dir/again.log"
printf '==> Fetching made-up/notchprobe/notchprobe\nError: notchprobe: no bottle available!\n' >"$failed_dir/brew.log"
grep 'peak memory' "$fixtures/full/startup.log" >"$failed_dir/startup.log"
rm "$failed_dir/npm.log" "$failed_dir/daemon.stdout" "$failed_dir/daemon.stderr" "$failed_dir/daemon.status"
record "$failed_dir" || fail "steps failed: status $?: $(cat "$failed_dir.out")"
#   row | why
while IFS='@' read -r row why; do
  has_row "$failed_dir" "$row" "$why"
done <<'ROWS'
| No leaks | fail | leaks: found a leak, at try 1 of 5 |@a failed step gives its last line as the reason
| leaks | found a leak, at try 1 of 5 |@leaks' verdict and its try
| as nobody (sudo -u nobody) | {"top":0.0,"notchWidth":0.0}; standard error: a\|b "quoted" \\ back &lt;b> &amp; c\\r (and 1 more lines); status 1 |@the run's three parts, | \ < & and a carriage return escaped in its cell
| The README's run command builds and runs the tool | fail | no exit status: stopped by its timeout or a signal; its last line: -- Configuring done |@a step its timeout killed
| Universal, for macOS 12 and later, and signed | fail | ended by SIGTERM (its timeout, or a cancel); its last line: checking the arm64 slice |@a step signalled
| No message to a freed object, no autorelease outside a pool | fail | xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx… |@a cut that would split a character
| as a LaunchDaemon | not recorded |@a run that left nothing
| zombies and autorelease pools | 2 lines: 0 to a freed object, 2 MISSING POOLS; the first: objc[812]: MISSING POOLS: (0x1f) Object 0x6000 of class NSScreen autoreleased with no pool in place |@macOS's pool lines counted
| the release made twice | other bytes (SHA256SUMS differ) |@the comparison's own words
| The same commit makes the same release again | fail | release made twice: other bytes (SHA256SUMS differ) |@its step failed
| the Homebrew bottle | not poured |@brew's log without its Pouring line
| The Homebrew formula builds, pours its bottle, tests and audits | fail | Error: notchprobe: no bottle available! |@brew's last word
| the npm package's calls | not recorded |@a skipped step's missing log
| The npm package installs, and both forms give the tool's figures | skipped |   |@a skipped step
| start-up | peak memory: C floor 1296 KiB, AppKit floor 17040 KiB, notchprobe 17216 KiB, ratio to AppKit floor 1.010 |@no hyperfine: peak memory only
| Start-up against the C and AppKit floors (a report) | fail | peak memory:  C floor 1296 KiB, AppKit floor 17040 KiB, notchprobe 17216 KiB, ratio to AppKit floor 1.010 |@the outcome, not continue-on-error's conclusion
| Every test (tests/run-all.sh) | pass |   |@a step that passed stays so
ROWS
if [ "$(json_at "$failed_dir/record.json" r.facts.nobody)" != unparsed ]; then
  #   expression | value | why
  while IFS='@' read -r expression value why; do
    got=$(json_at "$failed_dir/record.json" "$expression")
    [ "$got" = "$value" ] || fail "$why: $expression is $got, not $value"
  done <<'JSON'
r.facts.nobody@"{\"top\":0.0,\"notchWidth\":0.0}; standard error: a|b \"quoted\" \\ back <b> & c  (and 1 more lines); status 1"@quotes and backslashes escaped, | < & as they are, a carriage return a space
r.facts.daemon@null@not recorded is null
r.steps.find((s) => s.id === "npm")@{"id":"npm","title":"The npm package installs, and both forms give the tool's figures","outcome":"skipped","reason":null}@a skipped step
r.steps.filter((s) => s.outcome === "fail").map((s) => s.id).join()@"build,universal,clean,leaks,nobody,again,brew,startup"@every failed step, in order
JSON
fi

# An empty record: every fact and step not recorded, and still a page.
mkdir "$work/empty"
record "$work/empty" || fail "an empty record: status $?: $(cat "$work/empty.out")"
[ "$(grep -c '| not recorded |$' "$work/empty/summary.md")" -eq 14 ] || fail "an empty record: not 14 facts not recorded"
[ "$(grep -c '| not recorded |   |$' "$work/empty/summary.md")" -eq 14 ] || fail "an empty record: not 14 steps not recorded"
has_row "$work/empty" "### notchprobe on a Mac runner" "an empty record's title"
if [ "$(json_at "$work/empty/record.json" 1)" != unparsed ]; then
  [ "$(json_at "$work/empty/record.json" 'Object.values(r.facts).concat(r.steps.map((s) => s.outcome)).every((v) => v === null)')" = true ] ||
    fail "an empty record: a fact or an outcome is not null"
fi

# No folder: a usage error.
status=0
record "$work/no such folder" || status=$?
[ "$status" = 2 ] || fail "no record folder: status $status, not 2"

# shellcheck disable=SC2016 # the version of the bash it ran under
finish "mac-record.sh, under $("$shell" -c 'echo "bash $BASH_VERSION"') with macOS's tools: a full record exactly, steps failed, an empty record, no folder"

#!/usr/bin/env bash
# Writes, on one page, what a Mac runner's CI job saw, measured and proved, from
# the record folder its steps filled: RECORD_DIR/summary.md, a short table for the
# run's summary page, and RECORD_DIR/record.json, the same for scripts. Where
# GITHUB_STEP_SUMMARY is set, the table is appended to it too. Whatever is missing
# is "not recorded" (null in the JSON), never an error.
#   tests/mac-ci/mac-record.sh RECORD_DIR
# It reads, each where present:
#   machine.txt                   lines "runner: …", "macos: …", "architecture: …", "image: …"
#   steps.json                    the job's toJSON(steps): each step's outcome by its id
#   ID.log                        each step's output
#   ID.exit                       each step's end: its exit status, or SIGINT or SIGTERM
#   clean.*, nobody.*, daemon.*   a run's stdout, stderr and status, as
#                                 tests/run/expect-clean-run.sh --record writes them
# Written for macOS's bash 3.2 and tools.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 RECORD_DIR" >&2
  exit 2
fi
record=$1
export LC_ALL=C
unrecorded="not recorded"

# The steps of the macOS job, by id, as the table names them.
steps="machine|The machine
tests|Every test (tests/run-all.sh)
desktop|The AppKit boundary sees what CoreGraphics reports
build|The README's run command builds and runs the tool
universal|Universal, for macOS 12 and later, and signed
clean|No message to a freed object, no autorelease outside a pool
leaks|No leaks
nobody|As nobody inside the console's session
daemon|As a LaunchDaemon, with no window-server session
release|The release files, made as a tag makes them
npm|The npm package installs, and both forms give the tool's figures
again|The same commit makes the same release again
brew|The Homebrew formula builds, pours its bottle, tests and audits
startup|Start-up against the C and AppKit floors (a report)"

# Prints the rest of FILE's first line that starts with PREFIX; nothing where
# there is none.
after() {
  [ -f "$1" ] || return 0
  awk -v prefix="$2" 'index($0, prefix) == 1 { print substr($0, length(prefix) + 1); exit }' "$1"
}

# Prints FILE's last line that holds more than white space, cut to at most 200
# bytes, never inside a UTF-8 character.
last_line() {
  [ -f "$1" ] || return 0
  awk 'NF { line = $0 }
    END { if (length(line) > 200) {
            # NOTE: LC_ALL=C counts bytes; a byte from \200 to \277 continues a
            # character, so the cut moves back to where the next one starts.
            n = 200
            while (n > 0 && (c = substr(line, n + 1, 1)) >= "\200" && c < "\300") n--
            line = substr(line, 1, n) "…"
          }
          print line }' "$1"
}

# Prints why step ID failed or was cancelled: its last line, and how it ended where
# it did not end by itself.
reason_of() {
  local id=$1 last ended
  last=$(last_line "$record/$id.log")
  ended=$(cat "$record/$id.exit" 2>/dev/null)
  case $ended in
    SIG*) echo "ended by $ended (its timeout, or a cancel)${last:+; its last line: $last}" ;;
    '') echo "no exit status: stopped by its timeout or a signal${last:+; its last line: $last}" ;;
    *) echo "${last:-exit status $ended}" ;;
  esac
}

# Prints the outcome of step ID in steps.json, the job's toJSON(steps).
outcome() {
  [ -f "$record/steps.json" ] || return 0
  tr -d '\n' <"$record/steps.json" |
    sed -E -n "s/.*\"$1\"[[:space:]]*:[[:space:]]*\{([^{}]|\{[^{}]*\})*\"outcome\"[[:space:]]*:[[:space:]]*\"([a-z]*)\".*/\2/p"
}

# Prints how a run recorded under PREFIX (PREFIX.stdout, .stderr, .status) ended:
# its line, its standard error and its status.
run_of() {
  local prefix=$1 line err status
  [ -f "$prefix.status" ] || [ -f "$prefix.stdout" ] || return 0
  line=$(head -n 1 "$prefix.stdout" 2>/dev/null)
  status=$(cat "$prefix.status" 2>/dev/null)
  if [ ! -s "$prefix.stderr" ]; then
    err="empty"
  else
    err=$(awk 'NR == 1 { first = $0 } END { if (NR > 1) first = first " (and " NR - 1 " more lines)"; print first }' "$prefix.stderr")
  fi
  echo "${line:-no line}; standard error: $err; status ${status:-$unrecorded}"
}

# Prints what the desktop run's standard error says of zombies and pools.
zombies_and_pools() {
  local err=$record/clean.stderr
  [ -f "$err" ] || return 0
  [ -s "$err" ] || { echo "none"; return 0; }
  awk '/deallocated instance/ { z++ } /MISSING POOLS/ { p++ } NR == 1 { first = $0 }
    END { printf "%d lines: %d to a freed object, %d MISSING POOLS; the first: %s\n", NR, z, p, first }' "$err"
}

# Prints start-up's medians and ratios, from bench/startup's lines.
startup() {
  local log=$record/startup.log wall peak
  wall=$(sed -E -n 's/^median wall: +C floor ([0-9.]+) ms, AppKit floor ([0-9.]+) ms, notchprobe ([0-9.]+) ms.*/\1 \2 \3/p' "$log" 2>/dev/null)
  peak=$(after "$log" "peak memory:")
  if [ -n "$wall" ]; then
    echo "$wall" | awk '$1 > 0 && $2 > 0 { printf "median: C floor %s ms, AppKit floor %s ms, notchprobe %s ms; %.3fx the C floor, %.3fx the AppKit floor (goal: at most 1.05x)", $1, $2, $3, $3 / $1, $3 / $2 }'
  fi
  [ -z "$peak" ] || printf '%speak memory:%s' "${wall:+; }" "$(echo "$peak" | sed -E 's/^ +/ /')"
  [ -z "$wall$peak" ] || echo
}

# Prints the npm package's calls: the tool's line, then what each form gave.
npm_calls() {
  local log=$record/npm.log
  [ -f "$log" ] || return 0
  awk 'index($0, "the tool: ") == 1 { tool = substr($0, 11) }
    index($0, "the API: ") == 1 { api = api (api == "" ? "" : ", ") substr($0, 10) }
    END { if (tool != "" || api != "") print "the tool " tool "; require, then import: " (api == "" ? "nothing" : api) }' "$log"
}

# Prints whether the bottle poured, by brew's own "Pouring" line.
bottle() {
  local log=$record/brew.log poured
  [ -f "$log" ] || return 0
  poured=$(grep -m 1 'Pouring notchprobe' "$log" | sed -E 's/^[^A-Za-z]*//')
  echo "${poured:+poured: }${poured:-not poured}"
}

# Escapes stdin for a JSON string, byte by byte: backslash, quote and control
# characters; the bytes of UTF-8 pass as they are.
json_escape() {
  awk 'BEGIN { ORS = "" }
    { if (NR > 1) print "\\n"
      for (i = 1; i <= length($0); i++) {
        c = substr($0, i, 1)
        if (c == "\\") print "\\\\"
        else if (c == "\"") print "\\\""
        else if (c == "\t") print "\\t"
        else if (c < " ") print " "
        else print c
      } }'
}

# Prints VALUE as a JSON string, or null where it is empty.
json_value() {
  if [ -z "$1" ]; then printf 'null'; else printf '"%s"' "$(printf '%s' "$1" | json_escape)"; fi
}

# Prints VALUE for a table cell, "not recorded" where it is empty: what Markdown or
# HTML would read (| \ < &) escaped, a carriage return shown as \r, lines joined
# by <br>.
cell() {
  printf '%s' "${1:-$unrecorded}" | awk 'BEGIN { ORS = "" }
    { if (NR > 1) print "<br>"
      for (i = 1; i <= length($0); i++) {
        c = substr($0, i, 1)
        if (c == "|") print "\\|"
        else if (c == "\\") print "\\\\"
        else if (c == "<") print "&lt;"
        else if (c == "&") print "&amp;"
        else if (c == "\r") print "\\\\r"
        else print c
      } }'
}

md=$record/summary.md json=$record/record.json
runner=$(after "$record/machine.txt" "runner: ")
{
  echo "### notchprobe on ${runner:-a Mac runner}"
  echo
  echo "| what | recorded |"
  echo "| --- | --- |"
} >"$md"
printf '{\n  "facts": {' >"$json"
first=1
# Adds the fact KEY, labelled LABEL, with VALUE, to both files.
fact() {
  echo "| $2 | $(cell "$3") |" >>"$md"
  [ "$first" = 1 ] || printf ',' >>"$json"
  printf '\n    "%s": %s' "$1" "$(json_value "$3")" >>"$json"
  first=0
}
line=$(head -n 1 "$record/clean.stdout" 2>/dev/null)
fact runner "runner" "$runner"
fact macos "macOS (sw_vers)" "$(after "$record/machine.txt" "macos: ")"
fact architecture "architecture" "$(after "$record/machine.txt" "architecture: ")"
fact image "runner image" "$(after "$record/machine.txt" "image: ")"
fact desktop_line "the tool's line in the desktop session" "$line"
fact coregraphics "CoreGraphics' displays" "$(after "$record/desktop.log" "coregraphics: " | sed 's/; boundary: .*//')"
fact nobody "as nobody (sudo -u nobody)" "$(run_of "$record/nobody")"
fact daemon "as a LaunchDaemon" "$(run_of "$record/daemon")"
fact zombies_and_pools "zombies and autorelease pools" "$(zombies_and_pools)"
fact leaks "leaks" "$(after "$record/leaks.log" "leaks: ")"
fact startup "start-up" "$(startup)"
fact npm "the npm package's calls" "$(npm_calls)"
fact release_twice "the release made twice" "$(after "$record/again.log" "release made twice: ")"
fact bottle "the Homebrew bottle" "$(bottle)"
printf '\n  },\n  "steps": [' >>"$json"

{
  echo
  echo "| step | outcome | reason |"
  echo "| --- | --- | --- |"
} >>"$md"
first=1
while IFS='|' read -r id title; do
  result=$(outcome "$id")
  case $result in
    success) said=pass ;;
    failure) said=fail ;;
    '') said= ;;
    *) said=$result ;;
  esac
  reason=
  case $said in fail | cancelled) reason=$(reason_of "$id") ;; esac
  echo "| $(cell "$title") | $(cell "$said") | $(cell "${reason:- }") |" >>"$md"
  [ "$first" = 1 ] || printf ',' >>"$json"
  printf '\n    { "id": "%s", "title": %s, "outcome": %s, "reason": %s }' "$id" "$(json_value "$title")" \
    "$(json_value "$said")" "$(json_value "$reason")" >>"$json"
  first=0
done <<STEPS
$steps
STEPS
printf '\n  ]\n}\n' >>"$json"

[ -z "${GITHUB_STEP_SUMMARY:-}" ] || cat "$md" >>"$GITHUB_STEP_SUMMARY"
cat "$md"

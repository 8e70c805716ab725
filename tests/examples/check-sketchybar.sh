#!/usr/bin/env bash
# Runs the SketchyBar recipe against a stand-in notchprobe and a stand-in sketchybar
# that records how it was called: a width above 0 goes to the bar rounded up, and
# anything else leaves the bar alone, quietly and with status 0.
#   tests/examples/check-sketchybar.sh EXAMPLES_DIR WORK_DIR
set -euo pipefail
examples=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
# shellcheck source=stand-ins.sh
source "$(dirname "$0")/stand-ins.sh"
plugin=$examples/sketchybar/plugins/notch.sh

mkdir -p "$work/bin"
cat >"$work/bin/sketchybar" <<'BAR'
#!/bin/sh
# One argument a line, so that a path with a space stays whole.
printf '%s\n' "$@" >>"$SKETCHYBAR_CALLS"
BAR
chmod 755 "$work/bin/sketchybar"
export SKETCHYBAR_CALLS=$work/calls PATH="$work/bin:$PATH"

# Runs the plugin in SHELL and LOCALE with NOTCHPROBE set to TOOL, and checks that it
# exits 0, writes nothing to standard error, and calls the bar with GAP (- for no call).
expect_gap() {
  local shell=$1 locale=$2 tool=$3 gap=$4 why=$5 calls want=
  : >"$SKETCHYBAR_CALLS"
  run_recipe "$plugin" "$shell" "$locale" "$tool" "$why"
  calls=$(tr '\n' ' ' <"$SKETCHYBAR_CALLS")
  [ "$gap" = - ] || want="--bar notch_width=$gap "
  [ "$calls" = "$want" ] || fail "$shell, $locale, $why: called the bar with '$calls', not '$want'"
}

for shell in "${shells[@]}"; do
  for locale in "${locales[@]}"; do
    while IFS='|' read -r gap line why; do
      standin_prints "$line"
      expect_gap "$shell" "$locale" "$standin" "$gap" "$why"
    done <<<"$lines_and_gaps"
    # The tool's own note from macOS, where there is no window server, stays hidden.
    standin_prints '{"top":0.0,"notchWidth":0.0}'
    standin_complains
    expect_gap "$shell" "$locale" "$standin" - "macOS's window-server note"
    standin_prints '' && : >"${standin%/*}/out"
    expect_gap "$shell" "$locale" "$standin" - "no output at all"
    expect_gap "$shell" "$locale" "$work/missing/notchprobe" - "no tool at all"
  done
done

# With no NOTCHPROBE, the tool where each install puts it; NOTCHPROBE still first.
places=$work/places
found=$(relocated "$plugin" "$places")
while IFS='|' read -r gap at_homebrew at_local why; do
  place_tools "$places" "$at_homebrew" "$at_local"
  : >"$SKETCHYBAR_CALLS"
  run_recipe "$found" sh C - "$why"
  want=
  [ "$gap" = - ] || want="--bar notch_width=$gap "
  [ "$(tr '\n' ' ' <"$SKETCHYBAR_CALLS")" = "$want" ] ||
    fail "no NOTCHPROBE, $why: called the bar with '$(tr '\n' ' ' <"$SKETCHYBAR_CALLS")', not '$want'"
done <<<"$install_places"
place_tools "$places" 185.0 100.0
standin_prints '{"top":32.0,"notchWidth":50.0}'
: >"$SKETCHYBAR_CALLS"
run_recipe "$found" sh C "$standin" "NOTCHPROBE over both places"
[ "$(tr '\n' ' ' <"$SKETCHYBAR_CALLS")" = "--bar notch_width=50 " ] || fail "NOTCHPROBE did not win over the install places"

# The lines for sketchybarrc add a hidden item whose script is the plugin, run on
# display_change; the bar's own start-up run of that script sets the gap.
: >"$SKETCHYBAR_CALLS"
macos_tools
PATH=$macos_path CONFIG_DIR=$examples/sketchybar sh "$examples/sketchybar/sketchybarrc"
added=$(tr '\n' ' ' <"$SKETCHYBAR_CALLS")
for part in '--add item notch left ' '--set notch drawing=off ' '--subscribe notch display_change '; do
  [[ $added == *"$part"* ]] || fail "sketchybarrc: '$part' not in: $added"
done
script=$(sed -n 's/^script=//p' "$SKETCHYBAR_CALLS")
[ "$script" = "$plugin" ] || fail "sketchybarrc: the item runs '$script', not $plugin"
standin_prints '{"top":32.0,"notchWidth":185.0}'
: >"$SKETCHYBAR_CALLS"
PATH=$macos_path NOTCHPROBE=$standin "$script" || fail "sketchybarrc: $script did not run"
[ "$(tr '\n' ' ' <"$SKETCHYBAR_CALLS")" = "--bar notch_width=185 " ] || fail "sketchybarrc: its script set no gap"

finish "SketchyBar recipe: ${#shells[@]} shells (${shells[*]}), ${#locales[@]} locales"

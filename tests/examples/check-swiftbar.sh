#!/usr/bin/env bash
# Runs the SwiftBar and xbar recipe against a stand-in notchprobe: it shows a width
# above 0 rounded up, keeps the last one in SwiftBar's cache folder for the runs
# that have none, and otherwise shows nothing, quietly and with status 0.
#   tests/examples/check-swiftbar.sh EXAMPLES_DIR WORK_DIR
set -euo pipefail
examples=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
# shellcheck source=stand-ins.sh
source "$(dirname "$0")/stand-ins.sh"
plugin=$examples/swiftbar/notch.10s.sh
# The plugin puts the system's folders first on its PATH; here the stand-ins for
# macOS's tools take their place.
macos_tools
runnable=$(on_macos "$plugin")
grep -qF "$macos_path" "$runnable" || fail "the plugin no longer names the system's folders as it did"
cache="$work/plugin cache"

# Runs the plugin in SHELL and LOCALE with NOTCHPROBE set to TOOL and the cache folder
# CACHE (empty: none, as under xbar), and checks that it exits 0, writes nothing to
# standard error, and shows TITLE as its first line (- for no output at all).
expect_title() {
  local shell=$1 locale=$2 tool=$3 cache=$4 title=$5 why=$6 shown
  run_recipe "$runnable" "$shell" "$locale" "$tool" "$why" SWIFTBAR_PLUGIN_CACHE_PATH="$cache"
  shown=$(head -n 1 "$work/stdout")
  if [ "$title" = - ]; then
    [ ! -s "$work/stdout" ] || fail "$shell, $locale, $why: showed '$shown', not nothing"
  else
    [ "$shown" = "$title" ] || fail "$shell, $locale, $why: showed '$shown', not '$title'"
  fi
}

# The setting the plugin declares for SwiftBar and xbar is empty by default: the apps
# hand the plugin the default whenever the user sets none, and a path there would
# keep the plugin from looking where the installs put the tool.
grep -qx '# <xbar.var>string(NOTCHPROBE=""): .*</xbar.var>' "$plugin" ||
  fail "the NOTCHPROBE setting's default is not empty: $(grep '<xbar.var>' "$plugin")"

# With no NOTCHPROBE, or the setting's empty default, the tool where each install
# puts it; NOTCHPROBE still first.
places=$work/places
found=$(on_macos "$(relocated "$plugin" "$places")")
while IFS='|' read -r gap at_homebrew at_local why; do
  place_tools "$places" "$at_homebrew" "$at_local"
  title=-
  [ "$gap" = - ] || title="notch $gap"
  for tool in - ''; do
    run_recipe "$found" sh C "$tool" "$why"
    shown=$(head -n 1 "$work/stdout")
    [ "${shown:--}" = "$title" ] || fail "NOTCHPROBE '$tool', $why: showed '$shown', not '$title'"
  done
done <<<"$install_places"
place_tools "$places" 185.0 100.0
standin_prints '{"top":32.0,"notchWidth":50.0}'
run_recipe "$found" sh C "$standin" "NOTCHPROBE over both places"
[ "$(head -n 1 "$work/stdout")" = "notch 50" ] || fail "NOTCHPROBE did not win over the install places"

for shell in "${shells[@]}"; do
  for locale in "${locales[@]}"; do
    # Without a cache folder, each run shows what its own line gives.
    while IFS='|' read -r gap line why; do
      standin_prints "$line"
      title=-
      [ "$gap" = - ] || title="notch $gap"
      expect_title "$shell" "$locale" "$standin" "" "$title" "$why, without a cache"
    done <<<"$lines_and_gaps"
    expect_title "$shell" "$locale" "$work/missing/notchprobe" "" - "no tool, without a cache"
    # The tool's own note from macOS, where there is no window server, stays hidden.
    standin_prints '{"top":32.0,"notchWidth":185.0}'
    standin_complains
    expect_title "$shell" "$locale" "$standin" "" "notch 185" "macOS's window-server note"

    # With one, a run without a width shows the last width seen, and says so.
    rm -rf "$cache"
    standin_prints '{"top":32.0,"notchWidth":185.0}'
    expect_title "$shell" "$locale" "$standin" "$cache" "notch 185" "the first width"
    ! grep -q 'Last width seen' "$work/stdout" || fail "$shell, $locale: a fresh width called the last one"
    standin_prints '{"top":0.0,"notchWidth":0.0}'
    expect_title "$shell" "$locale" "$standin" "$cache" "notch 185" "zeros after a width"
    grep -q 'Last width seen' "$work/stdout" || fail "$shell, $locale: a kept width not called the last one"
    standin_prints '{"top":38.0,"notchWidth":220.9}'
    expect_title "$shell" "$locale" "$standin" "$cache" "notch 221" "a new width replaces the kept one"
    standin_prints '{"top":32.0,"notchWidth":null}'
    expect_title "$shell" "$locale" "$standin" "$cache" "notch 221" "null after a width"
    expect_title "$shell" "$locale" "$work/missing/notchprobe" "$cache" "notch 221" "the tool gone after a width"
    [ "$(ls "$cache")" = width ] || fail "$shell, $locale: the cache folder holds $(ls "$cache")"
    # A cache that holds no whole number above 0 is never shown.
    for kept in 0 00185 '185.0' 'abc' ''; do
      printf '%s\n' "$kept" >"$cache/width"
      expect_title "$shell" "$locale" "$standin" "$cache" - "'$kept' in the cache"
    done
  done
done

finish "SwiftBar recipe: ${#shells[@]} shells (${shells[*]}), ${#locales[@]} locales"

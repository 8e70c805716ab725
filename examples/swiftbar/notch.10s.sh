#!/bin/sh
# <xbar.title>Notch width</xbar.title>
# <xbar.desc>The width of the camera housing, from notchprobe, in whole points rounded up.</xbar.desc>
# <xbar.dependencies>notchprobe</xbar.dependencies>
# <xbar.var>string(NOTCHPROBE=""): Path to notchprobe; empty looks in /opt/homebrew/bin, then /usr/local/bin.</xbar.var>
#
# SwiftBar and xbar plugin: shows the width of the camera housing, rounded up to
# whole points, the gap that clears it. The name sets the refresh: every 10 seconds,
# since neither app runs a plugin when the displays change (SwiftBar also does on
# wake). Copy it to the plugin folder and make it executable.
#
# Needs macOS, SwiftBar or xbar, and notchprobe, nothing else. The tool is called by
# its full path, since xbar runs plugins with its own environment, not a login
# shell's PATH: /opt/homebrew/bin/notchprobe (Homebrew on Apple silicon), or else
# /usr/local/bin/notchprobe (Homebrew on Intel, the release archive, a source
# install). Where the tool is installed elsewhere, set the NOTCHPROBE setting that
# the xbar.var line above declares: both apps show it in their plugin settings
# (SwiftBar from 2.1.0) and hand the plugin its value. Under SwiftBar, a NOTCHPROBE
# exported in ~/.bash_profile reaches the plugin too; in ~/.zprofile, only with its
# shell set to zsh.

export PATH="/usr/bin:/bin:/usr/sbin:/sbin:$PATH"
tool=${NOTCHPROBE:-}
if [ -z "$tool" ]; then
  for tool in /opt/homebrew/bin/notchprobe /usr/local/bin/notchprobe; do
    [ -x "$tool" ] && break
  done
fi
# NOTE: the tool measures the primary display, and prints 0.0 whenever that shows no
# housing: an external primary display, a closed lid. So the last width above 0 is
# kept in SwiftBar's cache folder for this plugin and shown until a new one comes.
# Without that folder, as under xbar, nothing is shown while there is no housing.
cache=${SWIFTBAR_PLUGIN_CACHE_PATH:-}

width=
if [ -x "$tool" ]; then
  # awk runs in the C locale, where 220.9 is read with its decimal point.
  width=$("$tool" 2>/dev/null | LC_ALL=C awk -v num='-?(0|[1-9][0-9]*)([.][0-9]+)?([eE][+-]?[0-9]+)?' '
    NR == 1 && $0 ~ ("^[{]\"top\":" num ",\"notchWidth\":" num "[}]$") {
      w = substr($0, index($0, "Width\":") + 7) + 0
      if (w > 0) { n = int(w); printf "%.0f\n", (n < w ? n + 1 : n) }
    }')
fi
now=$width

if [ -n "$cache" ]; then
  if [ -n "$width" ]; then
    # Written beside and renamed, so that a run never reads half a number.
    { mkdir -p "$cache" && printf '%s\n' "$width" >"$cache/width.new" &&
      mv -f "$cache/width.new" "$cache/width"; } 2>/dev/null
  elif [ -r "$cache/width" ]; then
    width=$(cat "$cache/width" 2>/dev/null)
    # Only a whole number above 0 from the cache, never a 0 or a stray text.
    case $width in '' | 0* | *[!0-9]*) width= ;; esac
  fi
fi
[ -n "$width" ] || exit 0

echo "notch $width"
echo "---"
echo "Camera housing: $width points wide, rounded up"
[ -n "$now" ] || echo "Last width seen: the primary display shows no housing now"

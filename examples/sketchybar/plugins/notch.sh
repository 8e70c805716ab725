#!/bin/sh
# SketchyBar plugin: sets the bar's gap for the camera housing (notch_width) to the
# housing's width, as notchprobe measures it. sketchybarrc beside this folder holds
# the lines that run it at start and on every display change.
#
# Needs macOS, SketchyBar and notchprobe, nothing else. The tool is called by its
# full path, since SketchyBar runs plugins with the environment it was started
# with: /opt/homebrew/bin/notchprobe (Homebrew on Apple silicon), or else
# /usr/local/bin/notchprobe (Homebrew on Intel, the release archive, a source
# install). Where the tool is installed elsewhere, name it in the item's script in
# sketchybarrc: script="NOTCHPROBE=/path/to/notchprobe $CONFIG_DIR/plugins/notch.sh".
# (A variable exported in sketchybarrc does not reach plugins.)

tool=${NOTCHPROBE:-}
if [ -z "$tool" ]; then
  for tool in /opt/homebrew/bin/notchprobe /usr/local/bin/notchprobe; do
    [ -x "$tool" ] && break
  done
fi
[ -x "$tool" ] || exit 0

# NOTE: the tool measures the primary display, and prints 0.0 whenever that shows no
# housing: an external primary display, a closed lid. SketchyBar keeps the gap it
# was last given, and applies it to the built-in display only, so a width is passed
# on only when it is above 0. It is rounded up, since SketchyBar reads an integer
# and would cut 220.9 to 220, a gap narrower than the housing. awk runs in the C
# locale, where 220.9 is read with its decimal point.
width=$("$tool" 2>/dev/null | LC_ALL=C awk -v num='-?(0|[1-9][0-9]*)([.][0-9]+)?([eE][+-]?[0-9]+)?' '
  NR == 1 && $0 ~ ("^[{]\"top\":" num ",\"notchWidth\":" num "[}]$") {
    w = substr($0, index($0, "Width\":") + 7) + 0
    if (w > 0) { n = int(w); printf "%.0f\n", (n < w ? n + 1 : n) }
  }')
[ -n "$width" ] || exit 0

sketchybar --bar notch_width="$width"

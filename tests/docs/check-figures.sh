#!/usr/bin/env bash
# Checks the README's diagram: well-formed XML, renders with rsvg-convert, holds
# nothing that runs or loads from elsewhere, and is drawn to the README's figures,
# those of a 14-inch MacBook Pro at its default resolution: a 1512-point frame, a
# 663-point strip, a 185-point housing and a 664-point strip, side by side from
# the frame's left edge to its right, each 32 points tall.
#   tests/docs/check-figures.sh SVG PNG_OUT
set -euo pipefail
svg=$1 png=$2
xmllint --noout "$svg"
rsvg-convert "$svg" -o "$png"
if grep -Ein '<script|<foreignObject|<image|href|url\(|@import|[[:space:]]on[a-z]+=' "$svg"; then
  echo "$svg must hold no script and no external reference" >&2
  exit 1
fi
# Prints shape ID's x|y|width|height; a missing attribute leaves its field empty.
shape() {
  local at="//*[@id='$1']/@"
  xmllint --xpath "concat(${at}x,'|',${at}y,'|',${at}width,'|',${at}height)" "$svg"
}
awk -v f="$(shape frame)" -v l="$(shape left)" -v h="$(shape housing)" -v r="$(shape right)" '
  function expect(what, drawn, points) {
    if (drawn == "" || drawn / frame[3] != points / 1512) {
      printf "%s is drawn %s on a frame %s wide, not to the scale of %s points in 1512\n",
        what, drawn, frame[3], points; bad = 1
    }
  }
  function meets(what, at, edge) {
    if (at != edge) { printf "%s is drawn at %s, not at %s\n", what, at, edge; bad = 1 }
  }
  BEGIN {
    split(f, frame, "|"); split(l, left, "|"); split(h, housing, "|"); split(r, right, "|")
    expect("the left strip", left[3], 663); expect("the right strip", right[3], 664)
    expect("notchWidth", housing[3], 185); expect("top", housing[4], 32)
    expect("the height of the left strip", left[4], 32); expect("the height of the right strip", right[4], 32)
    meets("the left strip", left[1], frame[1]); meets("the housing", housing[1], left[1] + left[3])
    meets("the right strip", right[1], housing[1] + housing[3])
    meets("the right edge of the right strip", right[1] + right[3], frame[1] + frame[3])
    meets("the top of the left strip", left[2], frame[2]); meets("the top of the housing", housing[2], frame[2])
    meets("the top of the right strip", right[2], frame[2])
    exit bad
  }'

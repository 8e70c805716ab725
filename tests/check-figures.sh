#!/usr/bin/env bash
# Checks the README's diagram: well-formed XML, renders with rsvg-convert, holds
# nothing that runs or loads from elsewhere, and is drawn to the README's figures
# (a 1512-point frame, 656-point strips, a 200-point housing, a 32-point band).
#   tests/check-figures.sh SVG PNG_OUT
set -euo pipefail
svg=$1 png=$2
xmllint --noout "$svg"
rsvg-convert "$svg" -o "$png"
if grep -Ein '<script|<foreignObject|<image|href|url\(|@import|[[:space:]]on[a-z]+=' "$svg"; then
  echo "$svg must hold no script and no external reference" >&2
  exit 1
fi
attr() { xmllint --xpath "string(//*[@id='$1']/@$2)" "$svg"; }
awk -v frame="$(attr frame width)" -v left="$(attr left width)" -v right="$(attr right width)" \
    -v housing="$(attr housing width)" -v band="$(attr housing height)" '
  function expect(what, drawn, points) {
    if (drawn == "" || drawn / frame != points / 1512) {
      printf "%s is drawn %s wide on a %s frame, not to the scale of %s points in 1512\n",
        what, drawn, frame, points; bad = 1
    }
  }
  BEGIN {
    expect("the left strip", left, 656); expect("the right strip", right, 656)
    expect("notchWidth", housing, 200); expect("top", band, 32)
    exit bad
  }'

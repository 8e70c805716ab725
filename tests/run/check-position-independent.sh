#!/usr/bin/env bash
# Requires TOOL to be a position-independent executable (ELF type DYN), as
# distributions want, whatever the locale: readelf translates its labels ("Tip:" in
# Turkish, "Tipo:" in Spanish), so it is read in the C locale. The test runs it in
# Turkish on purpose, and says so when that locale is missing here.
#   tests/run/check-position-independent.sh READELF TOOL
set -uo pipefail
readelf=$1 tool=$2
header=$(LC_ALL=C "$readelf" -h "$tool") || exit 1
if ! grep -Eq '^[[:space:]]*Type:[[:space:]]+DYN' <<<"$header"; then
  printf '%s is not position-independent:\n%s\n' "$tool" "$header" >&2
  exit 1
fi
echo "position-independent (ELF type DYN)"
# What a caller's own locale would have made of it: only a translated readelf shows
# that the check holds there too.
if [ "$("$readelf" -h "$tool")" = "$header" ]; then
  echo "$readelf prints the same here (LC_ALL=${LC_ALL:-}, LANGUAGE=${LANGUAGE:-}) as in the" \
    "C locale: the locale, or a translation of this readelf for it, is missing, so the" \
    "check was not tried in a foreign locale"
  exit 77
fi

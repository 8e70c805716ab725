#!/usr/bin/env bash
# Requires TOOL to be a position-independent executable (ELF type DYN), as
# distributions want, whatever the locale: readelf translates its labels ("Tip:" in
# Turkish, "Tipo:" in Spanish), so it is read in the C locale. The test runs it in
# Turkish on purpose, and says so when that locale is missing here.
#   tests/check-position-independent.sh READELF TOOL
set -uo pipefail
readelf=$1 tool=$2
# shellcheck source=tools/setup.sh
source "$(dirname "$0")/../tools/setup.sh"
if ! LC_ALL=C "$readelf" -h "$tool" | grep -Eq '^[[:space:]]*Type:[[:space:]]+DYN'; then
  echo "$tool is not position-independent:" >&2
  LC_ALL=C "$readelf" -h "$tool" >&2
  exit 1
fi
echo "position-independent (ELF type DYN)"
# What a caller's own locale would have made of it: only a translated readelf shows
# that the check holds there too.
if [ "$("$readelf" -h "$tool")" = "$(LC_ALL=C "$readelf" -h "$tool")" ]; then
  echo "$readelf prints the same here (LC_ALL=${LC_ALL:-}, LANGUAGE=${LANGUAGE:-}) as in the" \
    "C locale: the locale, or a translation of this readelf for it, is missing, so the" \
    "check was not tried in a foreign locale"
  exit 77
fi

#!/usr/bin/env bash
# Lays out in DIR a folder of commands that behave as macOS's own where a script can
# trip on the difference, and prints a PATH that holds it and nothing else, for
# running a script that runs on a Mac as a Mac would. On a Mac it prints PATH as it
# is: the real tools are there.
#   PATH=$(tests/macos-tools/path.sh DIR) script ...
# Every command on PATH is there, but:
#   - wc, sed, grep, head, date, stat, base64 and find are stand-ins (stand-ins/)
#     that refuse the GNU-only forms macOS's tools refuse, or answer as macOS's do;
#   - tar is bsdtar and awk the original awk, as on a Mac, where they are installed
#     (Debian: libarchive-tools, original-awk);
#   - timeout, nproc, tac and sha256sum are missing: macOS has none of the first
#     three, and its shasum is what the scripts must fall back on.
set -euo pipefail
dir=$1
if [ "$(uname)" = Darwin ]; then
  echo "$PATH"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$dir" && mkdir -p "$dir/bin" "$dir/gnu"
dir=$(cd "$dir" && pwd)

# Every command PATH finds, under the name it is found by: the first one wins.
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  for command in "$folder"/*; do
    name=${command##*/}
    [ -x "$command" ] && [ ! -d "$command" ] && [ ! -e "$dir/bin/$name" ] || continue
    ln -s "$command" "$dir/bin/$name"
  done
done

for name in timeout nproc tac sha256sum; do rm -f "$dir/bin/$name"; done
for stand_in in "$here"/stand-ins/*; do
  name=${stand_in##*/}
  [ -e "$dir/bin/$name" ] || continue
  mv "$dir/bin/$name" "$dir/gnu/$name"
  # A small script, not a link, so that a copy of it elsewhere still finds its tool.
  printf '#!/bin/sh\nGNU=%q exec /bin/bash %q "$@"\n' "$dir/gnu/$name" "$stand_in" >"$dir/bin/$name"
  chmod 755 "$dir/bin/$name"
done
if command -v bsdtar >/dev/null; then
  ln -sf "$(command -v bsdtar)" "$dir/bin/tar"
else
  echo "path.sh: no bsdtar here, so tar is GNU's (Debian: libarchive-tools)" >&2
fi
if command -v original-awk >/dev/null; then
  ln -sf "$(command -v original-awk)" "$dir/bin/awk"
else
  echo "path.sh: no original awk here, so awk is this machine's (Debian: original-awk)" >&2
fi
echo "$dir/bin"

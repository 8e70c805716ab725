#!/usr/bin/env bash
# Builds notchprobe inside a parent project and requires that it leaves the parent
# alone: the parent's CMAKE_OSX_* stay as the parent left them (here unset) across
# reconfigures, and notchprobe joins the parent's install only when asked.
#   tests/build/check-subproject.sh SOURCE_DIR OUT_DIR GENERATOR CXX_COMPILER
set -euo pipefail
src=$1 out=$2 generator=$3 cxx=$4
rm -rf "$out"
configure() {
  cmake -S "$src/tests/build/subproject" -B "$out/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Release -DNOTCHPROBE_SOURCE_DIR="$src" "$@" >/dev/null
}
cached() { sed -n "s/^$1:[A-Z]*=//p" "$out/build/CMakeCache.txt"; }

configure
configure
for name in CMAKE_OSX_ARCHITECTURES CMAKE_OSX_DEPLOYMENT_TARGET; do
  if [ -n "$(cached "$name")" ]; then
    echo "the parent's $name became '$(cached "$name")'" >&2
    exit 1
  fi
done
# The configuration is named at every step, for multi-configuration generators too.
cmake --build "$out/build" --config Release >/dev/null

DESTDIR="$out/default" cmake --install "$out/build" --config Release --prefix /usr >/dev/null
if [ -n "$(find "$out/default" -name 'notchprobe*' 2>/dev/null)" ]; then
  echo "notchprobe joined the parent's install unasked" >&2
  exit 1
fi
configure -DNOTCHPROBE_INSTALL=ON
DESTDIR="$out/asked" cmake --install "$out/build" --config Release --prefix /usr >/dev/null
test -x "$out/asked/usr/bin/notchprobe"
test -f "$out/asked/usr/share/man/man1/notchprobe.1"
echo "the parent's CMAKE_OSX_* stayed unset; notchprobe installs only when asked"

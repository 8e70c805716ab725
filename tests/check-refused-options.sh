#!/usr/bin/env bash
# Requires a configure with an option that cannot work to stop, naming the option,
# rather than build something other than what was asked.
#   tests/check-refused-options.sh SOURCE_DIR OUT_DIR GENERATOR
set -uo pipefail
src=$1 out=$2 generator=$3
fail=0
refused() {  # refused OPTION_NAME CMAKE_ARG...
  local name=$1 log="$out/$1.log"
  shift
  rm -rf "${out:?}/$name"
  mkdir -p "$out"
  if cmake -S "$src" -B "$out/$name" -G "$generator" -DBUILD_TESTING=OFF "$@" >"$log" 2>&1; then
    echo "configured with $*" >&2; fail=1
  elif ! grep -q "$name" "$log"; then
    echo "refused $* without naming $name:" >&2; cat "$log" >&2; fail=1
  else
    echo "refused: $*"
  fi
}
if command -v g++ >/dev/null; then
  refused NOTCHPROBE_FUZZ -DNOTCHPROBE_FUZZ=ON -DCMAKE_CXX_COMPILER=g++
fi
if [ "$(uname)" != Darwin ]; then
  refused NOTCHPROBE_HEADLESS -DNOTCHPROBE_HEADLESS=OFF
fi
exit $fail

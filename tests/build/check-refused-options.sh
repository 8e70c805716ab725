#!/usr/bin/env bash
# Requires a configure that cannot give what was asked to stop and say so, rather
# than build something other than what was asked:
#   - NOTCHPROBE_FUZZ=ON with every compiler at hand that cannot link a libFuzzer
#     target: GCC, Apple's clang, and a clang whose fuzzer runtime is missing, made
#     here from a clang that has one. A compiler that can is accepted instead;
#   - NOTCHPROBE_HEADLESS=OFF anywhere but macOS;
#   - a build in the source tree, where the tests' output would land on sources.
#   tests/build/check-refused-options.sh SOURCE_DIR OUT_DIR GENERATOR
set -uo pipefail
src=$1 out=$2 generator=$3
fail=0
rm -rf "${out:?}"
mkdir -p "$out"

configure() {  # configure LOG CMAKE_ARG...
  local log=$1
  shift
  cmake "$@" -G "$generator" -DBUILD_TESTING=OFF >"$log" 2>&1
}
refused() {  # refused NAME TEXT CMAKE_ARG...: the configure fails, its output holding TEXT
  local name=$1 text=$2 log="$out/$1.log"
  shift 2
  if configure "$log" "$@"; then
    echo "configured with $*" >&2; fail=1
  elif ! grep -qF -- "$text" "$log"; then
    echo "refused $* without saying '$text':" >&2; cat "$log" >&2; fail=1
  else
    echo "refused: $*"
  fi
}

# Whether COMPILER links a fuzz target, asked of the compiler itself.
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
  >"$out/fuzz_target.cpp"
can_fuzz() { "$1" -fsanitize=fuzzer "$out/fuzz_target.cpp" -o "$out/fuzz_target" >/dev/null 2>&1; }

# A clang that can fuzz, made unable: its resource folder again, as links, less the
# fuzzer runtime. It stands for a clang installed without that runtime.
clang_without_fuzzer() {  # clang_without_fuzzer CLANG: prints the new compiler's path
  local resources copy="$out/clang-without-fuzzer"
  resources=$("$1" -print-resource-dir 2>/dev/null) && [ -d "$resources" ] || return 1
  mkdir -p "$copy/resources"
  cp -rs "$resources/." "$copy/resources" 2>/dev/null || return 1  # GNU cp only
  find "$copy/resources" -name '*fuzzer*' ! -type d -exec rm -f {} +
  printf '#!/bin/sh\nexec "%s" -resource-dir="%s" "$@"\n' "$1" "$copy/resources" >"$copy/clang++"
  chmod +x "$copy/clang++"
  echo "$copy/clang++"
}

# NOTCHPROBE_FUZZ=ON with CXX, in TREE: refused where CXX cannot fuzz, else accepted.
fuzz_verdict() {  # fuzz_verdict CXX TREE
  local args=(-S "$src" -B "$2" -DNOTCHPROBE_FUZZ=ON -DCMAKE_CXX_COMPILER="$1")
  if ! can_fuzz "$1"; then
    refused NOTCHPROBE_FUZZ NOTCHPROBE_FUZZ "${args[@]}"
  elif configure "$2.log" "${args[@]}"; then
    echo "accepted: NOTCHPROBE_FUZZ=ON with $1, which can fuzz"
  else
    echo "NOTCHPROBE_FUZZ=ON refused with $1, which can fuzz:" >&2
    cat "$2.log" >&2; fail=1
  fi
}

n=0 seen=" "
for name in g++ c++ clang++; do
  cxx=$(command -v "$name") || continue
  real=$(realpath "$cxx")
  [[ $seen == *" $real "* ]] && continue
  seen+="$real "
  n=$((n + 1))
  fuzz_verdict "$cxx" "$out/fuzz-$n"
  if can_fuzz "$cxx" && cripple=$(clang_without_fuzzer "$cxx"); then
    fuzz_verdict "$cripple" "$out/fuzz-$n-no-runtime"
  fi
done

if [ "$(uname)" != Darwin ]; then
  refused NOTCHPROBE_HEADLESS NOTCHPROBE_HEADLESS -S "$src" -B "$out/headless" \
    -DNOTCHPROBE_HEADLESS=OFF
fi

# The check stands before anything else is read, so the top-level file alone shows it,
# and no configure ever runs in the real source tree.
mkdir -p "$out/in-source"
cp "$src/CMakeLists.txt" "$out/in-source/"
refused in-source "cmake -S . -B build" -S "$out/in-source" -B "$out/in-source"
exit $fail

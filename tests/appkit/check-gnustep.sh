#!/usr/bin/env bash
# Keeps src/display/appkit.mm honest without a Mac, against GNUstep's AppKit plus
# tests/appkit/macos12_additions.h.
#   compile SRC OUT           compiles appkit.mm with the project's warnings
#   run SRC OUT CORE_LIBRARY LINE
#                             links it with the core, runs the real main() on a
#                             virtual X display, and requires exactly LINE and a line
#                             feed, and no object autoreleased outside a pool
#   RUN_UNDER="valgrind ..."  runs the binary under that command (run mode)
set -euo pipefail
mode=$1 src=$2 out=$3
mkdir -p "$out"

objc_include=$(gcc -print-file-name=include)    # GNU libobjc's headers live with GCC's
objc_library=$(dirname "$(gcc -print-file-name=libobjc.so)")
# Warnings are errors where the build asks for it (WARNINGS_AS_ERRORS=1); the
# availability error is on everywhere, as in the macOS build.
flags=(-std=c++20 -fobjc-runtime=gcc -fno-objc-arc -Wall -Wextra -Werror=unguarded-availability-new
       -DGNUSTEP -DGNUSTEP_BASE_LIBRARY=1 -DGNU_GUI_LIBRARY=1 -DGNU_RUNTIME=1
       -fconstant-string-class=NSConstantString
       -isystem /usr/include/GNUstep -idirafter "$objc_include" -I"$src/src")
[ "${WARNINGS_AS_ERRORS:-0}" = 1 ] && flags+=(-Werror)
additions=(-include "$src/tests/appkit/macos12_additions.h")

clang++ -x objective-c++ "${flags[@]}" "${additions[@]}" -c "$src/src/display/appkit.mm" -o "$out/appkit.o"
[ "$mode" = compile ] && exit 0

core=$4 expected=$5
clang++ -x objective-c++ "${flags[@]}" "${additions[@]}" \
  -c "$src/tests/appkit/notched_screen.mm" -o "$out/notched_screen.o"
clang++ -x objective-c++ "${flags[@]}" -c "$src/tests/appkit/gnustep_entry.mm" -o "$out/entry.o"
clang++ -std=c++20 -Wall -Wextra -Dmain=notchprobeMain -I"$src/src" \
  -c "$src/src/main.cpp" -o "$out/main.o"
clang++ "$out/appkit.o" "$out/notched_screen.o" "$out/entry.o" "$out/main.o" "$core" \
  -L"$objc_library" -lgnustep-gui -lgnustep-base -lobjc -o "$out/notchprobe-gnustep"

# GNUstep writes its own notes (no window manager, defaults) to standard error;
# only standard output is the tool's.
export GNUSTEP_USER_ROOT="$out/gnustep-home" HOME="$out"
read -ra under <<<"${RUN_UNDER:-}"
xvfb-run -a -s "-screen 0 800x600x24" "${under[@]}" "$out/notchprobe-gnustep" \
  >"$out/stdout" 2>"$out/gnustep.log" || { cat "$out/gnustep.log"; exit 1; }
if grep "autorelease called without pool" "$out/gnustep.log"; then exit 1; fi
printf '%s\n' "$expected" >"$out/expected"
if ! cmp -s "$out/stdout" "$out/expected"; then
  echo "expected: $(od -c "$out/expected")"; echo "got: $(od -c "$out/stdout")"; exit 1
fi
echo "wrote $(cat "$out/stdout")"

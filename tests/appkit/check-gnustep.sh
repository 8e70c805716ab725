#!/usr/bin/env bash
# Keeps src/display/appkit.mm honest without a Mac, against GNUstep's AppKit plus
# tests/appkit/macos12_additions.h, with the flags the real build gives it.
#   compile SRC OUT FLAG...   compiles appkit.mm as built, then with a deployment
#                             target of 12.0, which must compile, and of 11.0, which
#                             must stop with an error naming macOS 12.0
#   run SRC OUT CORE_LIBRARY LINE FLAG... [-- RUNNER...]
#                             links it with the core, runs the real main() on a
#                             virtual X display (under RUNNER, e.g. valgrind), and
#                             requires exactly LINE and a line feed, and no object
#                             autoreleased outside a pool
#   sees SRC OUT CORE_LIBRARY FLAG...
#                             links coregraphics_check.mm with it, CoreGraphics
#                             answered by X, and requires the check to pass on the
#                             virtual display: a screen at the origin of X's size
#   blind SRC OUT CORE_LIBRARY HEADLESS_OBJECT FLAG...
#                             links the same check with the build's headless.cpp, a
#                             boundary that sees nothing, and requires it to fail on
#                             the virtual display and to skip (77) with no X server
#   GNUSTEP_HEADERS=DIR       the folder that holds AppKit/AppKit.h, as the build found it
#   WARNINGS_AS_ERRORS=1      adds -Werror, as the build asked for
set -euo pipefail
mode=$1 src=$2 out=$3
shift 3
case $mode in
  run) core=$1 expected=$2; shift 2 ;;
  sees) core=$1; shift ;;
  blind) core=$1 headless=$2; shift 2 ;;
esac
build_flags=() runner=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do build_flags+=("$1"); shift; done
[ $# -gt 0 ] && shift && runner=("$@")
mkdir -p "$out"

: "${GNUSTEP_HEADERS:?the folder that holds AppKit/AppKit.h}"
objc_include=$(gcc -print-file-name=include)    # GNU libobjc's headers live with GCC's
objc_library=$(dirname "$(gcc -print-file-name=libobjc.so)")
flags=("${build_flags[@]}" -fobjc-runtime=gcc
       -DGNUSTEP -DGNUSTEP_BASE_LIBRARY=1 -DGNU_GUI_LIBRARY=1 -DGNU_RUNTIME=1
       -fconstant-string-class=NSConstantString
       -isystem "$GNUSTEP_HEADERS" -idirafter "$objc_include" -I"$src/src")
[ "${WARNINGS_AS_ERRORS:-0}" = 1 ] && flags+=(-Werror)
additions=(-include "$src/tests/appkit/macos12_additions.h")
compile() { clang++ -x objective-c++ "${flags[@]}" "$@"; }

gnustep_libraries=(-L"$objc_library" -lgnustep-gui -lgnustep-base -lobjc)

# GNUstep writes its own notes (no window manager, defaults) to standard error;
# only standard output is the program's.
export GNUSTEP_USER_ROOT="$out/gnustep-home" HOME="$out"
# Runs COMMAND on a virtual 800x600 X display, its output to $out/stdout and its
# errors to $out/stderr. NOTE: Debian's xvfb-run makes its X authority file under
# TMPDIR and passes that path unquoted, so it is given a folder without white space.
on_x() {
  local xvfb_tmp=${TMPDIR:-/tmp}
  [[ $xvfb_tmp =~ [[:space:]] ]] && xvfb_tmp=/tmp
  TMPDIR=$xvfb_tmp xvfb-run -a -s "-screen 0 800x600x24" "$@" >"$out/stdout" 2>"$out/stderr"
}
# Runs COMMAND with no X display, its output and errors as on_x keeps them.
off_x() { env -u DISPLAY "$@" >"$out/stdout" 2>"$out/stderr"; }
# Runs COMMAND (on_x or off_x and a program), shows what it wrote, and fails unless it
# exits with WANTED.
expect_exit() {
  local wanted=$1 status=0
  shift
  "$@" || status=$?
  cat "$out/stdout"
  [ "$status" = "$wanted" ] && return 0
  echo "exit status $status, expected $wanted" >&2
  cat "$out/stderr" >&2
  exit 1
}
# Fails where GNUstep saw an object autoreleased with no pool in place.
expect_no_poolless_autorelease() {
  if grep "autorelease called without pool" "$out/stderr"; then exit 1; fi
}
coregraphics_check() {  # coregraphics_check OBJECT [FLAG...]: the check, and X as CoreGraphics
  local object=$1
  shift
  compile "${additions[@]}" "$@" -c "$src/tests/appkit/coregraphics_check.mm" -o "$object"
  compile "${additions[@]}" -c "$src/tests/appkit/coregraphics_xlib.mm" -o "$out/coregraphics.o"
}

if [ "$mode" = blind ]; then
  coregraphics_check "$out/check.o"
  clang++ "$out/check.o" "$headless" "$out/coregraphics.o" "$core" \
    "${gnustep_libraries[@]}" -lX11 -o "$out/check-blind"
  expect_exit 1 on_x "$out/check-blind"
  expect_exit 77 off_x "$out/check-blind"
  exit 0
fi

compile "${additions[@]}" -c "$src/src/display/appkit.mm" -o "$out/appkit.o"
if [ "$mode" = compile ]; then
  # The two macros through which clang and Apple's SDK carry the deployment target.
  target() {
    echo "-D__ENVIRONMENT_MAC_OS_X_VERSION_MIN_REQUIRED__=$1" "-D__MAC_OS_X_VERSION_MIN_REQUIRED=$1"
  }
  # shellcheck disable=SC2046 # two words, on purpose
  compile "${additions[@]}" $(target 120000) -c "$src/src/display/appkit.mm" -o "$out/appkit-12.o"
  # shellcheck disable=SC2046
  if compile "${additions[@]}" $(target 110000) -c "$src/src/display/appkit.mm" \
       -o "$out/appkit-11.o" 2>"$out/appkit-11.log"; then
    echo "appkit.mm compiled for macOS 11.0; it must refuse a target below 12.0" >&2
    exit 1
  fi
  if ! grep -q "error:.*macOS 12\.0" "$out/appkit-11.log"; then
    echo "appkit.mm failed for macOS 11.0 without naming macOS 12.0:" >&2
    cat "$out/appkit-11.log" >&2
    exit 1
  fi
  exit 0
fi

compile "${additions[@]}" -c "$src/tests/appkit/notched_screen.mm" -o "$out/notched_screen.o"
compile -c "$src/tests/appkit/gnustep_entry.mm" -o "$out/entry.o"

if [ "$mode" = sees ]; then
  coregraphics_check "$out/check.o" -Dmain=wrappedMain
  clang++ "$out/appkit.o" "$out/notched_screen.o" "$out/entry.o" "$out/check.o" \
    "$out/coregraphics.o" "$core" "${gnustep_libraries[@]}" -lX11 -o "$out/check"
  expect_exit 0 on_x "$out/check"
  expect_no_poolless_autorelease
  exit 0
fi

clang++ "${build_flags[@]}" -Dmain=wrappedMain -I"$src/src" \
  -c "$src/src/main.cpp" -o "$out/main.o"
clang++ "$out/appkit.o" "$out/notched_screen.o" "$out/entry.o" "$out/main.o" "$core" \
  "${gnustep_libraries[@]}" -o "$out/notchprobe-gnustep"
expect_exit 0 on_x ${runner[@]+"${runner[@]}"} "$out/notchprobe-gnustep"
expect_no_poolless_autorelease
printf '%s\n' "$expected" >"$out/expected"
if ! cmp -s "$out/stdout" "$out/expected"; then
  echo "expected: $(od -c "$out/expected")"; echo "got: $(od -c "$out/stdout")"; exit 1
fi

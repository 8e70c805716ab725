#!/usr/bin/env bash
# Builds and runs every test from a fresh clone, first installing whatever is
# missing (apt-get on Debian, Homebrew on macOS).
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/setup.sh

linux_x86_64=0
[ "$(uname -s)" = Linux ] && [ "$(uname -m)" = x86_64 ] && linux_x86_64=1

need_build_tools
# NOTE: on a Mac only what the tests need. Homebrew no longer builds Intel bottles,
# and there install_missing builds from source a formula that has lost its own; the
# runners already carry CMake, Ninja, Node.js and Ruby.
install_missing \
  apt:g++ apt:libgtest-dev apt:libbenchmark-dev apt:valgrind apt:clang apt:libclang-rt-dev \
  apt:lld apt:clang-19 apt:libclang-rt-19-dev apt:clang-format-19 apt:libgnustep-gui-dev \
  apt:libx11-dev apt:xvfb apt:xauth apt:mandoc apt:libxml2-utils apt:librsvg2-bin apt:ruby \
  apt:lua5.4 apt:shellcheck apt:git apt:libarchive-tools apt:original-awk apt:perl \
  brew:googletest brew:google-benchmark brew:mandoc
# NOTE: a GNUstep back end works only with the GUI library release it was built for,
# and Debian names it after that release (gnustep-back0.29, gnustep-back0.32).
if command -v apt-get >/dev/null; then
  gui_release=$(gnustep_gui_release)
  install_missing "apt:gnustep-back$gui_release"
fi
# The dev preset lints the workflow with node. A node from elsewhere (its own
# packages, which bring npm along) is used as it is.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  install_missing apt:nodejs apt:npm brew:node
fi
if [ "$linux_x86_64" = 1 ]; then
  install_missing apt:g++-multilib apt:qemu-user
fi
# The release stages its npm package with npm stage, which npm has from 11.15.0 on;
# Debian's npm is older. npm 11.21.3 is fetched from npm into build/tools, as the
# release's job installs it; it runs under Debian 12's Node 18 with a warning.
if ! npm stage --help >/dev/null 2>&1; then
  stage_npm=build/tools/npm-11.21.3
  if [ ! -x "$stage_npm/node_modules/.bin/npm" ]; then
    echo "fetching npm 11.21.3, which has npm stage, into $stage_npm" >&2
    npm install --silent --no-audit --no-fund --prefix "$stage_npm" npm@11.21.3
  fi
  NOTCHPROBE_NPM_BIN=$PWD/$stage_npm/node_modules/.bin
  export NOTCHPROBE_NPM_BIN
fi
# The Mac job's record is also made, here, by the bash macOS runs as /bin/bash
# (3.2), where the tree has the tool that builds it beside it.
mac_bash_build=../shared/tools/bash-3.2/build.sh
if [ "$(uname)" = Linux ] && [ -f "$mac_bash_build" ] && [ -z "${NOTCHPROBE_MAC_BASH:-}" ]; then
  if NOTCHPROBE_MAC_BASH=$(bash "$mac_bash_build"); then
    export NOTCHPROBE_MAC_BASH
  else
    echo "macOS's bash 3.2 could not be built; the Mac job's record is checked with this bash" >&2
    unset NOTCHPROBE_MAC_BASH
  fi
fi
# Scripts whose checks once followed the locale are tried in a UTF-8 one and in
# Turkish, whose collation and translations differ most.
need_locales en_US.UTF-8 tr_TR.UTF-8

# NOTE: on Debian the tools of every check were installed above, so a check left
# out for a missing tool is a fault: the configure then stops, naming it.
if command -v apt-get >/dev/null; then
  export NOTCHPROBE_REQUIRE_ALL_CHECKS=ON
fi
# Every ctest runs as many checks at once as the machine has cores.
if [ -z "${CTEST_PARALLEL_LEVEL:-}" ]; then
  CTEST_PARALLEL_LEVEL=$(getconf _NPROCESSORS_ONLN 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
  export CTEST_PARALLEL_LEVEL
fi

# NOTE: every stage configures afresh. When a preset names another compiler than a
# tree was made with, CMake wipes that tree's cache and drops the preset's other
# values with it (sanitizers, fuzzing, warnings as errors), and a reused tree would
# then pass as a stage it is not. A fresh configure costs a few seconds a stage.
#
# The stages share nothing but the sources, so they run side by side, each into a
# log of its own. The checks labelled "once", whose result cannot depend on the
# compiler or its flags, run in the dev stage alone.

# The packager's path: no preset, default options, GCC where there is one, Release.
# Its compile commands must hold no -Werror; only then are warnings made errors,
# as CI wants them. The configuration is named at every step, so a CMAKE_GENERATOR
# in the environment (a multi-configuration one included) builds and tests the same.
plain_stage() {
  local plain=build/plain
  [ "$(uname)" = Linux ] && export CXX=g++
  cmake --fresh -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  if grep -E -- '-Werror([^=]|$)' "$plain/compile_commands.json"; then
    echo "a plain build must not make warnings errors" >&2
    return 1
  fi
  cmake "$plain" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$plain" --config Release --parallel
  ctest --test-dir "$plain" --build-config Release --output-on-failure --label-exclude '^once$'
  # Nix gives absolute install folders, which the prefix does not reach; the install
  # must still honour DESTDIR, and its test find the files there.
  cmake "$plain" -DCMAKE_INSTALL_BINDIR=/nix/store/notchprobe-test/bin \
    -DCMAKE_INSTALL_MANDIR=/nix/store/notchprobe-test/share/man >/dev/null
  ctest --test-dir "$plain" --build-config Release --output-on-failure -R '^install_honours_destdir$'
}

# The stages, each a command: the presets' workflows, and the packager's build.
#   dev       unit, whole-run and process tests; the AppKit boundary against
#             GNUstep; every "once" check; install; memcheck
#   sanitize  the same tests of compiled code under ASan and UBSan, then bounded fuzz
#             runs, with clang 19: the nearest compiler Debian offers to Apple's clang
#   lto       clang -O3 -flto: the display held to the end is still reachable at exit
#   i386      32-bit x86: no 128-bit integer, x87 doubles; the tool and its unit
#             tests under qemu
#   plain     the packager's build
stages=(dev)
if [ "$(uname)" = Linux ]; then
  stages+=(sanitize lto)
fi
[ "$linux_x86_64" = 1 ] && stages+=(i386)
stages+=(plain)

logs=build/logs
mkdir -p "$logs"
pids=()
for name in "${stages[@]}"; do
  if [ "$name" = plain ]; then
    plain_stage >"$logs/$name.log" 2>&1 &
  else
    cmake --workflow --preset "$name" --fresh >"$logs/$name.log" 2>&1 &
  fi
  pids+=($!)
done
# Each stage's output is shown whole once it ends, in the order the stages are
# listed; a stage that failed is named, and stops the command, once all have ended.
failed_stages=()
for i in "${!stages[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "=== stage ${stages[$i]}: $([ "$status" = 0 ] && echo passed || echo "FAILED, status $status")"
  cat "$logs/${stages[$i]}.log"
  [ "$status" = 0 ] || failed_stages+=("${stages[$i]}")
done
if ((${#failed_stages[@]})); then
  echo "the test command failed in the stage(s): ${failed_stages[*]} (logs in $logs)" >&2
  exit 1
fi
echo "every stage passed: ${stages[*]}"

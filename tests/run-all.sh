#!/usr/bin/env bash
# Builds and runs every test from a fresh clone, first installing whatever is
# missing (apt-get on Debian, Homebrew on macOS).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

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

# NOTE: every stage configures afresh. When a preset names another compiler than a
# tree was made with, CMake wipes that tree's cache and drops the preset's other
# values with it (sanitizers, fuzzing, warnings as errors), and a reused tree would
# then pass as a stage it is not. A fresh configure costs a few seconds a stage.
stage() { cmake --workflow --preset "$1" --fresh; }

# Fails, naming them, where the tree TREE lacks any of the tests NAME...: the checks
# that turn themselves off on a machine without their tool.
expect_tests() {
  local tree=$1 listed name absent=()
  shift
  listed=$(ctest --test-dir "$tree" --show-only)
  for name in "$@"; do
    grep -Eq "Test +#[0-9]+: $name\$" <<<"$listed" || absent+=("$name")
  done
  ((${#absent[@]} == 0)) && return 0
  echo "$tree has no test ${absent[*]}: a tool they need is missing" >&2
  return 1
}

# Prints "NAME: REASON" for each test that the JUnit file RESULTS lists as not run,
# the reason being the first line it printed.
not_run() {
  awk '
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
                   skipped = ($0 ~ /status="notrun"/) }
    skipped && /<system-out>/ { line = $0; sub(/.*<system-out>/, "", line)
                                gsub(/&apos;/, "\047", line); gsub(/&quot;/, "\"", line)
                                gsub(/&lt;/, "<", line); gsub(/&gt;/, ">", line); gsub(/&amp;/, "\\&", line)
                                print name ": " line; skipped = 0 }
  ' "$1"
}

# NOTE: on Debian the tools of every check were installed above, so a check that
# did not run is a fault, named here. The release check alone may not run, outside
# a git clone (a source archive), and is then named at the end; CI must run it.
release_not_run=
expect_every_test_ran() {
  local results=$1 skipped line faults=()
  command -v apt-get >/dev/null || return 0
  skipped=$(not_run "$results")
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    case $line in
      "release_script_makes_every_file: not run: "*" is not a git clone")
        if [ "${CI:-}" = true ]; then faults+=("$line"); else release_not_run=$line; fi ;;
      *) faults+=("$line") ;;
    esac
  done <<<"$skipped"
  ((${#faults[@]} == 0)) && return 0
  echo "these checks did not run, though the test command installed their tools:" >&2
  printf '  %s\n' "${faults[@]}" >&2
  return 1
}

# Unit, whole-run and process tests; the AppKit boundary against GNUstep; the man
# page, the diagram, the workflow and the formula; formatting; install; memcheck.
stage dev
# NOTE: on Debian the tools of every check were installed above, and there none may
# pass by being left out.
if command -v apt-get >/dev/null; then
  expect_tests build/dev sources_are_formatted workflows_pass_actionlint \
    appkit_compiles_against_gnustep appkit_runs_on_gnustep appkit_runs_on_gnustep_under_memcheck \
    appkit_sees_the_x_display_on_gnustep coregraphics_check_fails_a_blind_boundary \
    figures_svg_is_plain_and_to_scale homebrew_formula_is_valid_ruby man_page_lints_clean \
    notchprobe_under_memcheck hammerspoon_recipe_keeps_the_last_figures shell_recipes_pass_shellcheck \
    release_script_makes_every_file macos_tool_stand_ins_act_as_macos npm_package_gives_the_tools_figures \
    npm_publish_uploads_the_release_once mac_record_summarises_every_step man_page_markdown_is_current \
    markdown_links_resolve install_carries_the_recipes_and_a_readme_linking_home issue_form_asks_for_a_macs_figures
fi
expect_every_test_ran build/dev/test-results.xml

if [ "$(uname)" = Linux ]; then
  # The same tests under ASan and UBSan, then a bounded fuzz run, with clang 19: the
  # nearest compiler Debian offers to Apple's clang.
  stage sanitize
  # clang -O3 -flto: the display held to the end is still reachable at exit.
  stage lto
fi
if [ "$linux_x86_64" = 1 ]; then
  # 32-bit x86: no 128-bit integer, x87 doubles; the tool and its unit tests under qemu.
  stage i386
fi

# The packager's path: no preset, default options, GCC where there is one, Release.
# Its compile commands must hold no -Werror; only then are warnings made errors,
# as CI wants them. The configuration is named at every step, so a CMAKE_GENERATOR
# in the environment (a multi-configuration one included) builds and tests the same.
plain=build/plain
[ "$(uname)" = Linux ] && export CXX=g++
cmake --fresh -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if grep -E -- '-Werror([^=]|$)' "$plain/compile_commands.json"; then
  echo "a plain build must not make warnings errors" >&2
  exit 1
fi
cmake "$plain" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$plain" --config Release --parallel
ctest --test-dir "$plain" --build-config Release --output-on-failure --output-junit test-results.xml
expect_every_test_ran "$plain/test-results.xml"
# Nix gives absolute install folders, which the prefix does not reach; the install
# must still honour DESTDIR, and its test find the files there.
cmake "$plain" -DCMAKE_INSTALL_BINDIR=/nix/store/notchprobe-test/bin \
  -DCMAKE_INSTALL_MANDIR=/nix/store/notchprobe-test/share/man >/dev/null
ctest --test-dir "$plain" --build-config Release --output-on-failure -R '^install_honours_destdir$'

[ -z "$release_not_run" ] || echo "$release_not_run"

#!/usr/bin/env bash
# Runs the build scripts' need_build_tools on made-up machines, with stand-ins for
# uname, the Command Line Tools, Homebrew, CMake and Ninja on a PATH that holds
# nothing else, and checks what it says and whether it lets the build go on.
#   tests/check-build-tool-advice.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
bash=$(command -v bash)
failed=0 machines=0

# Records a failure: the case, and how it went wrong.
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# Lays out a machine in WORK/bin: the system named SYSTEM (Darwin, Linux) on the
# processor ARCH (arm64, x86_64), the SDK
# version SDK (none: no Command Line Tools, -: not a Mac), CMAKE's version (none:
# no cmake), NINJA and BREW (yes or no). The stand-in brew installs what it is asked
# for, as a recent version.
machine() {
  local system=$1 arch=$2 sdk=$3 cmake=$4 ninja=$5 brew=$6 tool
  rm -rf "$work" && mkdir -p "$work/bin"
  for tool in awk sed head id grep tr cat chmod; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  stub uname "if [ \"\$1\" = -m ]; then echo $arch; else echo $system; fi"
  if [ "$sdk" != - ]; then
    if [ "$sdk" = none ]; then stub xcode-select "exit 2"; else stub xcode-select "echo /Library/Developer/CommandLineTools"; fi
    stub xcrun "echo $sdk"
  fi
  [ "$cmake" = none ] || stub cmake "echo 'cmake version $cmake'"
  [ "$ninja" = no ] || stub ninja "echo 1.12.1"
  if [ "$brew" = yes ]; then
    stub brew '[ "$1" = list ] && exit 1
echo "brew $*" >>"${0%/*}/../brew-calls"
for name; do
  case $name in
    cmake) printf "#!/bin/sh\necho cmake version 3.31.6\n" >"${0%/*}/cmake" ;;
    ninja) printf "#!/bin/sh\necho 1.12.1\n" >"${0%/*}/ninja" ;;
  esac
  chmod 755 "${0%/*}/$name" 2>/dev/null
done'
  fi
}
# Writes the stand-in command NAME that runs BODY.
stub() { printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1" && chmod 755 "$work/bin/$1"; }

# Runs need_build_tools on the machine laid out last, and checks its status (0 or
# 1), that what it says on standard error holds every one of the texts SAYS (|
# between them; empty: says nothing), and that brew was asked for BREWED.
expect() {
  local why=$1 status=$2 says=$3 brewed=$4 got=0 said text
  machines=$((machines + 1))
  PATH=$work/bin "$bash" -c 'source "$0/tools/setup.sh" && need_build_tools' "$source_dir" \
    >"$work/stdout" 2>"$work/stderr" || got=$?
  said=$(cat "$work/stderr")
  [ "$got" = "$status" ] || fail "$why: status $got, not $status; said: $said"
  [ -n "$says" ] || [ -z "$said" ] || fail "$why: said: $said"
  IFS='|' read -ra texts <<<"$says"
  for text in ${texts[@]+"${texts[@]}"}; do
    [[ $said == *"$text"* ]] || fail "$why: no '$text' in: $said"
  done
  [ "$(cat "$work/brew-calls" 2>/dev/null)" = "$brewed" ] ||
    fail "$why: brew was called: $(cat "$work/brew-calls" 2>/dev/null)"
}

#       system arch  sdk  cmake  ninja brew
machine Darwin arm64 none 3.31.6 yes   yes
expect "a Mac without the Command Line Tools" 1 "xcode-select --install|Xcode 13.1" ""
machine Darwin arm64 11.3 3.31.6 yes yes
expect "the macOS 11.3 SDK of Xcode 13.0" 1 "macOS 12 SDK|is 11.3|Xcode 13.1" ""
machine Darwin arm64 12.0 3.31.6 yes no
expect "the macOS 12.0 SDK is enough" 0 "" ""
machine Darwin arm64 15.2 none no no
expect "no Homebrew, no CMake, no Ninja" 1 "CMake 3.25 or later and Ninja|no cmake|no ninja|install Homebrew (https://brew.sh)" ""
machine Darwin arm64 15.2 3.22.1 yes no
expect "no Homebrew, and a CMake too old for the presets" 1 "found: cmake version 3.22.1|install Homebrew" ""
machine Darwin x86_64 15.2 none no no
expect "an Intel Mac, where Homebrew no longer installs" 1 "no longer installs on Intel Macs|on PATH yourself" ""
! grep -q brew.sh "$work/stderr" || fail "Homebrew's installer offered on Intel"
machine Darwin arm64 15.2 none no yes
expect "Homebrew installs CMake and Ninja" 0 "" "brew install --quiet cmake ninja"
machine Darwin arm64 26.0 3.31.6 yes no
expect "everything there already, no Homebrew needed" 0 "" ""
# Neither apt-get nor Homebrew: the tools are left to the user, and named.
machine Linux x86_64 - none yes no
expect "no package manager and no CMake" 1 "CMake 3.25 or later and Ninja|no cmake" ""
! grep -q Homebrew "$work/stderr" || fail "Homebrew named off a Mac"

echo "need_build_tools: $machines machines, $failed failed"
((failed == 0))

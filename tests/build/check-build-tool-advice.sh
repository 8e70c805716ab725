#!/usr/bin/env bash
# Runs the build scripts' need_build_tools on made-up machines, with stand-ins for
# uname, sysctl, the Command Line Tools, Homebrew, CMake and Ninja on a PATH that
# holds nothing else, and checks what it says, what it asks of Homebrew, and whether
# it lets the build go on.
#   tests/build/check-build-tool-advice.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
bash=$(command -v bash)
machines=0
# shellcheck source=tests/lib.sh
source "$source_dir/tests/lib.sh"
macos_path=$(bash "$source_dir/tests/macos-tools/path.sh" "$work-macos")


# Lays out a machine in WORK/bin: the system named SYSTEM (Darwin, Linux) on the
# processor ARCH (arm64, x86_64) with macOS release MACOS, the SDK version SDK
# (none: no Command Line Tools, -: not a Mac), CMAKE's version (none: no cmake),
# NINJA (yes or no) and BREW:
#   no       no Homebrew;
#   pours    brew on PATH with a bottle of everything;
#   refuses  brew on PATH with no bottle for this Mac, as brew 6.0.0 to 6.0.20 on
#            Intel: it stops on each formula unless asked for --build-from-source;
#   builds   brew on PATH with no bottle for this Mac, as brew 6.0.21 and later on
#            Intel: it builds each formula from source without asking, and stops
#            only where asked for --force-bottle;
#   prefix   brew with bottles, installed at its prefix and not on PATH;
#   broken   brew on PATH that fails for another reason (no network, say).
# Each brew records its install calls in WORK/brew-calls, and installs a tool into
# its own folder, as a recent version (hyperfine: WORK/hyperfine, where bench
# leaves its stand-in).
machine() {
  local system=$1 arch=$2 macos=$3 sdk=$4 cmake=$5 ninja=$6 brew=$7 tool brew_bin
  rm -rf "$work" && mkdir -p "$work/bin"
  # The tools the scripts use, as macOS has them.
  for tool in awk sed head id grep tr cat chmod dirname basename mktemp rm env cp mkdir; do
    ln -s "$(PATH=$macos_path && command -v "$tool")" "$work/bin/$tool"
  done
  stub uname "if [ \"\$1\" = -m ]; then echo $arch; else echo $system; fi"
  if [ "$system" = Darwin ]; then
    # hw.optional.arm64 is 1 on Apple silicon, and unknown to an Intel Mac's sysctl.
    stub sysctl "case \$2 in
  hw.optional.arm64) [ $arch = arm64 ] && echo 1 || exit 1 ;;
  kern.osproductversion) echo $macos ;;
  *) exit 1 ;;
esac"
  fi
  if [ "$sdk" != - ]; then
    if [ "$sdk" = none ]; then stub xcode-select "exit 2"; else stub xcode-select "echo /Library/Developer/CommandLineTools"; fi
    stub xcrun "echo $sdk"
  fi
  [ "$cmake" = none ] || stub cmake "echo 'cmake version $cmake'"
  [ "$ninja" = no ] || stub ninja "echo 1.12.1"
  case $brew in
    no) return ;;
    prefix) brew_bin=$work/homebrew/bin ;;
    *) brew_bin=$work/bin ;;
  esac
  mkdir -p "$brew_bin"
  printf '#!/bin/sh\nbottles=%s stops=%s broken=%s calls="%s"\n' \
    "$([ "$brew" = refuses ] || [ "$brew" = builds ] && echo no || echo yes)" \
    "$([ "$brew" = refuses ] && echo yes || echo no)" \
    "$([ "$brew" = broken ] && echo yes || echo no)" "$work/brew-calls" >"$brew_bin/brew"
  cat >>"$brew_bin/brew" <<'BREW'
here=${0%/*}
case $1 in
  list) exit 1 ;;
  shellenv) echo "export PATH=\"$here:\$PATH\" HOMEBREW_PREFIX=\"${here%/bin}\""; exit 0 ;;
esac
echo "brew $*" >>"$calls"
[ "$broken" = no ] || { echo "Error: Failure while executing; curl exited with 6." >&2; exit 1; }
shift
source=no force=no
for name; do
  [ "$name" = --build-from-source ] && source=yes
  [ "$name" = --force-bottle ] && force=yes
done
for name; do
  case $name in -*) continue ;; esac
  [ -e "$here/$name" ] && continue
  if [ "$bottles" = no ] && [ "$force" = yes ]; then
    echo "Error: --force-bottle passed but $name has no bottle!" >&2
    exit 1
  fi
  if [ "$bottles" = no ] && [ "$stops" = yes ] && [ "$source" = no ]; then
    echo "Error: $name: no bottle available!" >&2
    echo "You can try to install from source with:" >&2
    echo "  brew install --build-from-source $name" >&2
    echo "This is a Tier 3 configuration." >&2
    exit 1
  fi
  case $name in
    cmake) printf "#!/bin/sh\necho cmake version 3.31.6\n" >"$here/cmake" ;;
    hyperfine) cp "${calls%/*}/hyperfine" "$here/hyperfine" ;;
    *) printf "#!/bin/sh\necho 1.12.1\n" >"$here/$name" ;;
  esac
  chmod 755 "$here/$name"
done
BREW
  chmod 755 "$brew_bin/brew"
}
# Writes the stand-in command NAME that runs BODY.
stub() { printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1" && chmod 755 "$work/bin/$1"; }

# Runs need_build_tools on the machine laid out last, with Homebrew's prefix on
# Apple silicon and on Intel in WORK/homebrew, and checks its status (0 or 1), that
# what it says on standard error holds every one of the texts SAYS and on standard
# output every one of NOTES (| between them; an empty SAYS: nothing on standard
# error), and that brew was asked for BREWED (one call a line).
expect() {
  local why=$1 status=$2 says=$3 notes=$4 brewed=$5 got=0 said noted text
  machines=$((machines + 1))
  PATH=$work/bin "$bash" -c 'source "$0/tools/setup.sh" &&
    brew_prefix_arm=$1/homebrew brew_prefix_intel=$1/homebrew && need_build_tools' \
    "$source_dir" "$work" >"$work/stdout" 2>"$work/stderr" || got=$?
  said=$(cat "$work/stderr") noted=$(cat "$work/stdout")
  [ "$got" = "$status" ] || fail "$why: status $got, not $status; said: $said"
  [ -n "$says" ] || [ -z "$said" ] || fail "$why: said: $said"
  IFS='|' read -ra texts <<<"$says"
  for text in ${texts[@]+"${texts[@]}"}; do
    [[ $said == *"$text"* ]] || fail "$why: no '$text' in: $said"
  done
  IFS='|' read -ra texts <<<"$notes"
  for text in ${texts[@]+"${texts[@]}"}; do
    [[ $noted == *"$text"* ]] || fail "$why: no '$text' in: $noted"
  done
  [ "$(cat "$work/brew-calls" 2>/dev/null)" = "$brewed" ] ||
    fail "$why: brew was called: $(cat "$work/brew-calls" 2>/dev/null)"
}
pours="brew install --quiet cmake ninja"

#       system arch   macos sdk  cmake  ninja brew
machine Darwin arm64  15.5  none 3.31.6 yes   pours
expect "a Mac without the Command Line Tools" 1 "xcode-select --install|Xcode 13.1" "" ""
machine Darwin arm64  15.5  11.3 3.31.6 yes   pours
expect "the macOS 11.3 SDK of Xcode 13.0" 1 "macOS 12 SDK|is 11.3|Xcode 13.1" "" ""
machine Darwin arm64  12.7  12.0 3.31.6 yes   no
expect "the macOS 12.0 SDK is enough" 0 "" "" ""
machine Darwin arm64  15.5  15.2 none   no    no
expect "no Homebrew, no CMake, no Ninja" 1 "CMake 3.25 or later and Ninja|no cmake|no ninja|install Homebrew (https://brew.sh)" "" ""
machine Darwin arm64  15.5  15.2 3.22.1 yes   no
expect "no Homebrew, and a CMake too old for the presets" 1 "found: cmake version 3.22.1|install Homebrew" "" ""
machine Darwin x86_64 15.5  15.2 none   no    no
expect "an Intel Mac without Homebrew, whose installer refuses Intel" 1 \
  "no longer installs on Intel Macs|cmake.org|CMake.app/Contents/bin|ninja-mac.zip|No Intel Mac has a camera housing" "" ""
! grep -q brew.sh "$work/stderr" || fail "Homebrew's installer offered on Intel"
# Under Rosetta uname -m says x86_64, but the Mac is Apple silicon, where Homebrew installs.
machine Darwin x86_64 15.5  15.2 none   no    no
stub sysctl "case \$2 in hw.optional.arm64) echo 1 ;; *) echo 15.5 ;; esac"
expect "a shell under Rosetta on Apple silicon" 1 "install Homebrew (https://brew.sh)" "" ""
machine Darwin arm64  15.5  15.2 none   no    pours
expect "Apple silicon: Homebrew pours bottles, nothing built from source" 0 "" "" "$pours"
! grep -q "many minutes" "$work/stdout" || fail "a supported macOS warned of a long build"
machine Darwin x86_64 26.1  26.1 none   no    pours
expect "an Intel Mac whose Homebrew still has bottles builds nothing" 0 "" "" "$pours"
machine Darwin x86_64 26.1  26.1 none   no    refuses
expect "an Intel Mac whose Homebrew has no bottles builds each refused one from source" 0 "" \
  "no bottle of cmake|builds cmake from source|takes longer|no bottle of ninja|Intel Macs in August 2026" \
  "$pours
brew install --quiet --build-from-source cmake
$pours
brew install --quiet --build-from-source ninja
$pours"
! grep -q "no bottle available" "$work/stderr" || fail "brew's refusal shown as well as answered"
machine Darwin x86_64 26.1  26.1 none   no    builds
expect "an Intel Mac whose Homebrew builds without asking is told first" 0 "" \
  "builds from source whatever has no Intel bottle|takes longer" "$pours"
machine Darwin arm64  26.1  26.1 none   no    pours
expect "Apple silicon is not told of Intel's source builds" 0 "" "" "$pours"
! grep -q "Intel bottle" "$work/stdout" || fail "Apple silicon told of Intel's source builds"
machine Darwin x86_64 15.5  15.2 3.31.6 no    broken
expect "Homebrew failing for another reason is not retried from source" 1 \
  "curl exited with 6|CMake 3.25 or later and Ninja" "" "brew install --quiet ninja"
machine Darwin arm64  15.5  15.2 none   no    prefix
expect "a fresh Homebrew at its prefix, not on PATH, is used and its tools found" 0 "" \
  "not on your PATH|eval \"\$($work/homebrew/bin/brew shellenv)\"|~/.zprofile" "$pours"
[ "$(grep -c 'not on your PATH' "$work/stdout")" -eq 1 ] || fail "the PATH advice given more than once"
machine Darwin arm64  13.6  14.0 none   no    pours
expect "macOS 13, older than Homebrew supports, is warned of a long build" 0 "" \
  "15 and later|on macOS 13 it may build from source|many minutes" "$pours"
machine Darwin arm64  26.0  26.0 3.31.6 yes   no
expect "everything there already, no Homebrew needed" 0 "" "" ""
# Neither apt-get nor Homebrew: the tools are left to the user, and named.
machine Linux  x86_64 -     -    none   yes   no
expect "no package manager and no CMake" 1 "CMake 3.25 or later and Ninja|no cmake" "" ""
! grep -q Homebrew "$work/stderr" || fail "Homebrew named off a Mac"

# bench/startup on the machine laid out last, with CMake and Ninja there, given a
# stand-in tool, and stand-ins for cc, hyperfine and time, and for cargo where
# CARGO is yes (it builds hyperfine). Checks that it prints REPORTS (| between
# them) and asks brew for BREWED and cargo for CARGOED.
bench() {
  local why=$1 cargo=$2 reports=$3 brewed=$4 cargoed=$5 status=0 text
  machines=$((machines + 1))
  stub notchprobe "echo '{\"top\":0.0,\"notchWidth\":0.0}'"
  stub cc 'while [ "$1" != -o ]; do shift; done; printf "#!/bin/sh\necho x\n" >"$2" && chmod 755 "$2"'
  stub time 'shift; "$@" >/dev/null; echo "  7340032  maximum resident set size" >&2'
  cat >"$work/hyperfine" <<'HYPERFINE'
#!/bin/sh
while [ "$1" != --export-csv ]; do shift; done
csv=$2; shift 2
echo "command,mean,stddev,median,user,system,min,max" >"$csv"
for command; do echo "$command,0.002,0,0.002,0,0,0.002,0.002" >>"$csv"; done
HYPERFINE
  chmod 755 "$work/hyperfine"
  [ "$cargo" = no ] || stub cargo "echo \"cargo \$*\" >>'$work/cargo-calls'
mkdir -p \"\$CARGO_HOME/bin\" && cp '$work/hyperfine' \"\$CARGO_HOME/bin/hyperfine\""
  PATH=$work/bin CARGO_HOME=$work/cargo brew_prefix_arm=$work/homebrew \
    "$bash" "$source_dir/bench/startup" "$work/bin/notchprobe" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" = 0 ] || fail "$why: status $status: $(cat "$work/stderr")"
  IFS='|' read -ra texts <<<"$reports"
  for text in "${texts[@]}"; do
    grep -qF "$text" "$work/stdout" "$work/stderr" || fail "$why: no '$text' in: $(cat "$work/stdout" "$work/stderr")"
  done
  [ "$(cat "$work/brew-calls" 2>/dev/null)" = "$brewed" ] ||
    fail "$why: brew was called: $(cat "$work/brew-calls" 2>/dev/null)"
  [ "$(cat "$work/cargo-calls" 2>/dev/null)" = "$cargoed" ] ||
    fail "$why: cargo was called: $(cat "$work/cargo-calls" 2>/dev/null)"
}
bottle="brew install --quiet --force-bottle hyperfine"
cargo="cargo install --locked --quiet hyperfine"
machine Darwin x86_64 26.1  26.1 3.31.6 yes   builds
bench "the start-up report on Intel takes hyperfine from Cargo, never from a brew build" yes \
  "ratio to AppKit floor 1.000|peak memory:  C floor 7168 KiB" "$bottle" "$cargo"
machine Darwin x86_64 26.1  26.1 3.31.6 yes   builds
bench "the start-up report on Intel without Cargo gives the peak memory only" no \
  "peak memory only|peak memory:  C floor 7168 KiB" "$bottle" ""
! grep -q "median wall" "$work/stdout" || fail "a wall time without hyperfine"
machine Darwin arm64  26.1  26.1 3.31.6 yes   pours
bench "the start-up report on Apple silicon pours hyperfine's bottle" yes \
  "ratio to AppKit floor 1.000" "$bottle" ""

finish "need_build_tools: $machines machines"

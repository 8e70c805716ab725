# Sourced by the run command, the test command and the release: installs what they
# need and is missing, with the machine's own package manager, and runs a preset's
# workflow. Written for macOS's bash 3.2 too. Homebrew's behaviour changed four
# times in 2026; the versions and dates behind each NOTE below are in
# doc/as-of-december-2026.md#homebrew.
# shellcheck shell=bash

# Prints what runs a command as root here: nothing for root, else "sudo". Where
# neither is there it fails, naming COMMAND, which is missing and left to the user.
as_root() {
    [ "$(id -u)" = 0 ] && return 0
    command -v sudo >/dev/null && echo sudo && return 0
    echo "missing, and neither root nor sudo is there to run: $1" >&2
    return 1
}

# Where Homebrew lives when it is installed but not on PATH: its prefix on Apple
# silicon, and on Intel. (The build-tool advice check points them at stand-ins.)
brew_prefix_arm=/opt/homebrew
brew_prefix_intel=/usr/local

# Returns whether this Mac has an Apple silicon processor. NOTE: asked of sysctl,
# since under Rosetta uname -m says x86_64 on Apple silicon too.
is_apple_silicon() {
    [ "$(sysctl -n hw.optional.arm64 2>/dev/null)" = 1 ]
}

# Prints this Mac's macOS release as its major number (12, 26); nothing where it
# cannot be read.
macos_major() {
    local version
    version=$(sysctl -n kern.osproductversion 2>/dev/null)
    echo "${version%%.*}"
}

# Returns whether Homebrew can be run. NOTE: Homebrew's installer leaves brew off
# PATH until the user adds its shellenv line, so a brew found only at its prefix is
# put on PATH for the rest of the script, with what it installs, and the user is told
# once how to keep it there.
find_brew() {
    command -v brew >/dev/null && return 0
    local prefix=$brew_prefix_intel
    is_apple_silicon && prefix=$brew_prefix_arm
    [ -x "$prefix/bin/brew" ] || return 1
    # NOTE: brew shellenv writes for the shell that runs it, which here is bash.
    eval "$("$prefix/bin/brew" shellenv)" || return 1
    command -v brew >/dev/null || return 1
    echo "Using Homebrew in $prefix, which is not on your PATH. To put it there for good, add"
    echo "this line to ~/.zprofile (zsh) or ~/.bash_profile (bash), then open a new terminal:"
    echo "  eval \"\$($prefix/bin/brew shellenv)\""
}

# Runs brew install with ARGS, showing its output as it comes; keeps what it said
# on standard error in brew_said, and shows that too unless it was only a refusal
# for want of a bottle, which brew_install answers itself.
brew_attempt() {
    local status=0
    { brew_said=$(HOMEBREW_NO_AUTO_UPDATE=1 brew install --quiet "$@" 2>&1 >&3) || status=$?; } 3>&1
    [ "$status" != 0 ] && [ -n "$(brew_refused)" ] && return "$status"
    [ -z "$brew_said" ] || printf '%s\n' "$brew_said" >&2
    return "$status"
}

# Prints the formula that the last brew_attempt stopped on for want of a bottle
# ("NAME: no bottle available!"); nothing where it stopped for another reason.
brew_refused() {
    printf '%s\n' "$brew_said" | sed -n 's/^\(Error: \)\{0,1\}\([^ ]*\): no bottle available!.*/\2/p' |
        head -n 1
}

# Installs the Homebrew formulae ARGS (which may start with --build-from-source).
# NOTE: where a formula has no bottle for this Mac, some brew releases stop ("no
# bottle available!") unless asked to build it, and later ones build it without
# asking on Intel and on a macOS older than Homebrew supports. So a formula refused
# for that, and only such a one, is built from source, and the rest asked again.
brew_built=" "
brew_install() {
    local refused
    while ! brew_attempt "$@"; do
        refused=$(brew_refused)
        [ -n "$refused" ] || return 1
        case $brew_built in *" $refused "*)
            echo "Homebrew refused $refused again after building it from source." >&2
            return 1 ;;
        esac
        brew_built="$brew_built$refused "
        echo "Homebrew has no bottle of $refused for this Mac, so it builds $refused from source:"
        echo "this takes longer."
        is_apple_silicon || echo "(Homebrew stopped building bottles for Intel Macs in August 2026.)"
        brew_install --build-from-source "$refused" || return 1
    done
}

# Installs whichever named package is missing: apt:NAME through apt-get on Debian
# (as root, or through sudo), brew:NAME through Homebrew on macOS. Names meant for
# the other manager are skipped; with neither manager, nothing is installed.
install_missing() {
    local apt=() brew=() missing=() name
    for name in "$@"; do
        case $name in
            apt:*) apt+=("${name#apt:}") ;;
            brew:*) brew+=("${name#brew:}") ;;
        esac
    done
    if [ "$(uname)" = Darwin ]; then
        find_brew || return 0
        # NOTE: bash 3.2 calls an empty "${a[@]}" unbound under set -u; hence ${a[@]+...}.
        for name in ${brew[@]+"${brew[@]}"}; do
            brew list --formula "$name" >/dev/null 2>&1 || missing+=("$name")
        done
        ((${#missing[@]})) || return 0
        local release
        release=$(macos_major)
        # NOTE: on a release older than Homebrew supports, it builds from source,
        # without asking, whatever has no bottle for it.
        if [ "${release:-0}" -gt 0 ] && [ "$release" -lt 15 ]; then
            echo "Homebrew supports the recent macOS releases (15 and later, by its own"
            echo "tiers); on macOS $release it may build from source what it has no bottle for,"
            echo "CMake included, which can take many minutes."
        fi
        # NOTE: Homebrew no longer builds Intel bottles.
        if ! is_apple_silicon; then
            echo "On an Intel Mac, Homebrew builds from source whatever has no Intel bottle"
            echo "(without asking, from brew 6.0.21), which takes longer: minutes for a small"
            echo "formula, far more for a large one."
        fi
        echo "installing with Homebrew: ${missing[*]}"
        brew_install "${missing[@]}"
    elif command -v apt-get >/dev/null; then
        for name in ${apt[@]+"${apt[@]}"}; do
            dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
                missing+=("$name")
        done
        ((${#missing[@]})) || return 0
        local sudo
        sudo=$(as_root "apt-get install ${missing[*]}") || return 1
        echo "installing with apt-get: ${missing[*]}"
        $sudo apt-get update -qq
        # NOTE: through env, since sudo's env_reset drops a variable set before it.
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
    fi
}

# Returns whether the build tree TREE holds a CMake cache made in another folder: a
# clone moved or copied together with its build trees. CMake refuses to configure
# such a tree ("The current CMakeCache.txt directory ... is different"), so it is
# configured afresh; any other tree is reused, which costs far less.
cache_is_elsewhere() {
    local made
    [ -f "$1/CMakeCache.txt" ] || return 1
    made=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$1/CMakeCache.txt")
    [ "$(cd "$made" 2>/dev/null && pwd -P)" != "$(cd "$1" && pwd -P)" ]
}

# Runs the workflow preset PRESET, whose tree is build/PRESET, from the source tree's
# top; afresh where that tree was made in another folder.
run_workflow() {
    local fresh=()
    cache_is_elsewhere "build/$1" && fresh=(--fresh)
    cmake --workflow --preset "$1" ${fresh[@]+"${fresh[@]}"}
}

# Returns whether the cmake on PATH is 3.25 or later, as the presets need.
cmake_is_recent() {
    local version major minor
    version=$(cmake --version 2>/dev/null | awk 'NR == 1 {print $3}')
    IFS=. read -r major minor _ <<<"${version:-0.0}"
    ((major > 3 || (major == 3 && minor >= 25)))
}

# Returns whether this Mac has the Command Line Tools (or Xcode) with the macOS 12 SDK
# or later, which the AppKit calls need; where not, says what to install.
has_mac_sdk() {
    local version
    if ! xcode-select -p >/dev/null 2>&1 || ! version=$(xcrun --show-sdk-version 2>/dev/null); then
        echo "notchprobe builds with Apple's Command Line Tools, which are not installed." \
            "Install them with: xcode-select --install (they must be for Xcode 13.1 or later)," \
            "then run this again." >&2
        return 1
    fi
    if [ "${version%%.*}" -lt 12 ] 2>/dev/null; then
        echo "notchprobe needs the macOS 12 SDK or later; this Mac's is $version. Install the" \
            "Command Line Tools for Xcode 13.1 or later, or Xcode 13.1 or later, then run this again." >&2
        return 1
    fi
}

# Installs CMake, Ninja, make and a C++ compiler where the machine lacks them, then
# requires a recent enough CMake, and Ninja. Tools already on PATH are used as they
# are. Where they cannot be had, says what to install.
need_build_tools() {
    local wanted=()
    if [ "$(uname)" = Darwin ]; then
        has_mac_sdk || return 1
    fi
    cmake_is_recent || wanted+=(apt:cmake brew:cmake)
    command -v ninja >/dev/null || wanted+=(apt:ninja-build brew:ninja)
    command -v make >/dev/null || wanted+=(apt:make)
    command -v c++ >/dev/null || wanted+=(apt:g++)
    install_missing ${wanted[@]+"${wanted[@]}"}
    cmake_is_recent && command -v ninja >/dev/null && return 0
    local found
    found=$(cmake --version 2>/dev/null | head -n 1)
    echo "notchprobe builds with CMake 3.25 or later and Ninja; found: ${found:-no cmake}," \
        "$(command -v ninja >/dev/null && echo ninja || echo "no ninja")." >&2
    [ "$(uname)" = Darwin ] && ! find_brew || return 1
    # NOTE: Homebrew's installer refuses Intel Macs since September 2026; a brew
    # already there keeps working, and is found above.
    if is_apple_silicon; then
        echo "This script installs them with Homebrew, which is not installed: install" \
            "Homebrew (https://brew.sh) and run this again, or put CMake and Ninja on PATH yourself." >&2
    else
        echo "This script installs them with Homebrew, which is not installed, and whose" \
            "installer no longer installs on Intel Macs. Without it: CMake comes from" \
            "cmake.org's download page as a universal .dmg or .tar.gz (its tools are in" \
            "CMake.app/Contents/bin), and Ninja from the ninja-mac.zip of a release on" \
            "Ninja's GitHub releases page. Put both on PATH, then run this again." \
            "No Intel Mac has a camera housing: there notchprobe always prints the zero" \
            "line, and a universal binary built on an Apple silicon Mac runs there as well." >&2
    fi
    return 1
}

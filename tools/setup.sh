# Sourced by the project's scripts: installs what they need and is missing, with
# the machine's own package manager.
# shellcheck shell=bash

# Installs whichever named package is missing: apt:NAME through apt-get on Debian
# (as root, or through sudo), brew:NAME through Homebrew on macOS. Names meant for
# the other manager are skipped; with neither manager, nothing is installed.
install_missing() {
    local apt=() brew=() name
    for name in "$@"; do
        case $name in
            apt:*) apt+=("${name#apt:}") ;;
            brew:*) brew+=("${name#brew:}") ;;
        esac
    done
    if [ "$(uname)" = Darwin ]; then
        if command -v brew >/dev/null; then
            local missing=()
            for name in "${brew[@]}"; do
                brew list --formula "$name" >/dev/null 2>&1 || missing+=("$name")
            done
            ((${#missing[@]})) || return 0
            echo "installing with Homebrew: ${missing[*]}"
            HOMEBREW_NO_AUTO_UPDATE=1 brew install --quiet "${missing[@]}"
        fi
    elif command -v apt-get >/dev/null; then
        local missing=()
        for name in "${apt[@]}"; do
            dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
                missing+=("$name")
        done
        ((${#missing[@]})) || return 0
        echo "installing with apt-get: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" = 0 ] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
    fi
}

# Installs CMake, Ninja, make and a C++ compiler where missing, then requires the CMake
# that the presets need.
need_build_tools() {
    install_missing apt:cmake apt:ninja-build apt:make apt:g++ brew:cmake brew:ninja
    local version major minor
    version=$(cmake --version 2>/dev/null | awk 'NR == 1 {print $3}')
    IFS=. read -r major minor _ <<<"${version:-0.0}"
    if ((major < 3 || (major == 3 && minor < 25))); then
        echo "notchprobe needs CMake 3.25 or later; found ${version:-none}" >&2
        return 1
    fi
}

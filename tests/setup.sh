# shellcheck shell=bash
# Sourced by the test command and the checks: what tools/setup.sh gives the run
# command, and what only the tests need. Written for macOS's bash 3.2 too.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"

# Prints the release (major.minor, as 0.32) of the installed GNUstep GUI library, as
# its Debian development package gives it; fails where that package is not installed.
gnustep_gui_release() {
    local release
    release=$(dpkg-query -W -f='${Status} ${Version}\n' libgnustep-gui-dev 2>/dev/null |
        sed -n 's/^install ok installed \([0-9]*:\)\{0,1\}\([0-9]*\.[0-9]*\).*/\2/p')
    [ -n "$release" ] || { echo "libgnustep-gui-dev is not installed" >&2; return 1; }
    echo "$release"
}

# Returns whether the machine has LOCALE (as ll_CC.UTF-8), however it spells it.
has_locale() {
    locale -a 2>/dev/null | tr -d '-' | grep -qix "$(printf '%s' "$1" | tr -d '-')"
}

# Generates each named UTF-8 locale that a Debian machine lacks (glibc's localedef,
# from the locales package), for the tests that check behaviour under a foreign
# locale. Elsewhere nothing is generated; those tests then say they did not run.
need_locales() {
    command -v apt-get >/dev/null || return 0
    install_missing apt:locales
    local name sudo
    for name in "$@"; do
        has_locale "$name" && continue
        sudo=$(as_root "localedef -i ${name%%.*} -f UTF-8 $name") || return 1
        echo "generating the $name locale"
        $sudo localedef -i "${name%%.*}" -f UTF-8 "$name"
    done
}

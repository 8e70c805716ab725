# Sourced by the bottle and formula scripts: the bottle tags Homebrew knows for
# macOS, its names of the releases, each also with arm64_ for Apple silicon.
# shellcheck shell=bash

macos_names="tahoe sequoia sonoma ventura monterey big_sur catalina mojave high_sierra sierra el_capitan"

# Returns whether TAG is a macOS bottle tag Homebrew knows (monterey, arm64_monterey).
is_bottle_tag() {
    case " $macos_names " in *" ${1#arm64_} "*) [ -n "${1#arm64_}" ] ;; *) return 1 ;; esac
}

# Sourced by the bottle and formula scripts: the bottle tags Homebrew knows for
# macOS, its names of the releases, each also with arm64_ for Apple silicon.
# shellcheck shell=bash

# Newest first: brew pours the first listed bottle of an architecture whose
# release is not newer than the Mac's, so a bottle block follows this order.
macos_names="golden_gate tahoe sequoia sonoma ventura monterey big_sur catalina"

# Returns whether TAG is a macOS bottle tag Homebrew knows (monterey, arm64_monterey).
is_bottle_tag() {
    case " $macos_names " in *" ${1#arm64_} "*) [ -n "${1#arm64_}" ] ;; *) return 1 ;; esac
}

# The tags a release's bottles carry: the oldest release each architecture's brew
# takes, so that one universal binary pours on every Mac from macOS 12.
# shellcheck disable=SC2034 # for the scripts that source this file
release_bottle_tags="arm64_monterey monterey"

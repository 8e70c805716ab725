#!/usr/bin/env bash
# On a Mac with Homebrew: puts the formula for the release in RELEASE_DIR (as
# packaging/release.sh made it there: the source archive and, on a Mac, the bottles)
# into a local tap, with the bottles' root URL at RELEASE_DIR. It then installs it
# from source, and pours the bottle, testing and auditing each as a tap's user and
# Homebrew's reviewers would, and runs what each installed. Publishes nothing.
# The formula's homepage is the tree's home, which the source build's README links.
#   packaging/homebrew/check-in-local-tap.sh RELEASE_DIR
set -euo pipefail
release=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
version=$(packaging/version.sh)
# shellcheck source=packaging/lib.sh
source packaging/lib.sh
homepage=$(tree_home .)
export HOMEBREW_NO_AUTO_UPDATE=1
tap=local/notchprobe
[ -d "$(brew --repository "$tap")" ] || brew tap-new --no-git "$tap"
formula="$(brew --repository "$tap")/Formula/notchprobe.rb"
# Prints the checksum of the release's file NAME, as SHA256SUMS lists it.
sum() { awk -v name="$1" '$2 == name {print $1}' "$release/SHA256SUMS"; }
bottles=()
# shellcheck source=packaging/homebrew/tags.sh
source packaging/homebrew/tags.sh
for tag in $release_bottle_tags; do
  bottles+=("$tag:$(sum "notchprobe-$version.$tag.bottle.tar.gz")")
done
packaging/homebrew/formula.sh "file://$release/notchprobe-$version.tar.gz" "$(sum "notchprobe-$version.tar.gz")" \
  "$homepage" "file://$release" "${bottles[@]}" >"$formula"
cat "$formula"
# NOTE: Homebrew 6 trusts a third-party tap's formula when it is named in full.
# The source build first, so that --build-from-source stays proven.
brew install --build-from-source "$tap/notchprobe"
brew test "$tap/notchprobe"
tests/run/expect-clean-run.sh "$(brew --prefix)/bin/notchprobe"
grep -qF "]($homepage/blob/HEAD/examples/README.md" "$(brew --prefix)/share/doc/notchprobe/README.md" ||
  { echo "the source build's README does not link $homepage" >&2; exit 1; }
# NOTE: one version installs once; and --force-bottle stops rather than build
# where no bottle fits this Mac.
brew uninstall "$tap/notchprobe"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
brew install --force-bottle "$tap/notchprobe" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" = 0 ] || { echo "the bottle did not pour (brew install: status $status)" >&2; exit 1; }
grep -q "Pouring notchprobe" "$log" || { echo "brew installed notchprobe without pouring the bottle" >&2; exit 1; }
brew test "$tap/notchprobe"
brew audit --strict "$tap/notchprobe"
tests/mac-ci/expect-universal.sh "$(brew --prefix)/bin/notchprobe"
tests/run/expect-clean-run.sh "$(brew --prefix)/bin/notchprobe"

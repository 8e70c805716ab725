#!/usr/bin/env bash
# On a Mac with Homebrew: writes the formula for the source archive TARBALL into a
# local tap, then installs it from source, tests and audits it as a tap's user and
# Homebrew's reviewers would, and runs what it installed. Publishes nothing.
#   packaging/homebrew/check-in-local-tap.sh TARBALL HOMEPAGE
set -euo pipefail
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") homepage=$2
cd "$(dirname "$0")/../.."
export HOMEBREW_NO_AUTO_UPDATE=1
tap=local/notchprobe
[ -d "$(brew --repository "$tap")" ] || brew tap-new --no-git "$tap"
formula="$(brew --repository "$tap")/Formula/notchprobe.rb"
sum=$(shasum -a 256 "$tarball" | cut -d ' ' -f 1)
packaging/homebrew/formula.sh "file://$tarball" "$sum" "$homepage" >"$formula"
cat "$formula"
# NOTE: Homebrew 6 trusts a third-party tap's formula when it is named in full.
brew install --build-from-source "$tap/notchprobe"
brew test "$tap/notchprobe"
brew audit --strict "$tap/notchprobe"
tests/expect-clean-run.sh "$(brew --prefix)/bin/notchprobe"

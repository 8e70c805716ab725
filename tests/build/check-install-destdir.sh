#!/usr/bin/env bash
# Installs the build BUILD_DIR into a staging root, as a packager would, and finds
# the tool and its man page where the configure's install folders say, absolute
# ones (as Nix gives) included; the installed tool prints what the built one does.
#   tests/build/check-install-destdir.sh BUILD_DIR CONFIG TOOL BINDIR MANDIR
set -euo pipefail
build=$1 config=$2 tool=$3 bindir=$4 mandir=$5
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --config "$config" >/dev/null
[ -x "$root$bindir/notchprobe" ] || { echo "no executable $bindir/notchprobe under DESTDIR"; exit 1; }
[ -f "$root$mandir/man1/notchprobe.1" ] || { echo "no $mandir/man1/notchprobe.1 under DESTDIR"; exit 1; }
built=$("$tool") installed=$("$root$bindir/notchprobe")
[ -n "$built" ] && [ "$installed" = "$built" ] ||
  { echo "the installed tool printed '$installed', the built one '$built'"; exit 1; }
echo "installed under DESTDIR at $bindir and $mandir, and it prints $installed"

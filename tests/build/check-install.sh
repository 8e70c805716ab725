#!/usr/bin/env bash
# Installs the build BUILD_DIR into a staging root, as a plain install, and checks
# what a Mac user finds beside the tool: every status-bar recipe byte for byte, the
# shell ones alone executable, and a README whose links resolve where it lies (to
# the project's home, HOMEPAGE, in SOURCE_DIR's files).
#   tests/build/check-install.sh SOURCE_DIR BUILD_DIR CONFIG HOMEPAGE DATADIR DOCDIR
# DATADIR and DOCDIR are the install folders, absolute, as the configure made them.
set -euo pipefail
source_dir=$1 build=$2 config=$3 homepage=$4 datadir=$5 docdir=$6
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/../lib.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --config "$config" >/dev/null

installed=$root$datadir/notchprobe/examples
(cd "$source_dir/examples" && find . -type f | sort) >"$root/expected"
(cd "$installed" && find . -type f | sort) >"$root/found" || true
cmp -s "$root/expected" "$root/found" ||
  fail "the recipes installed are not examples/: $(diff "$root/expected" "$root/found")"
while IFS= read -r file; do
  cmp -s "$source_dir/examples/$file" "$installed/$file" || fail "$file is not the recipe byte for byte"
  case $file in
    *.sh) [ -x "$installed/$file" ] || fail "$file is not executable" ;;
    *) [ ! -x "$installed/$file" ] || fail "$file is executable" ;;
  esac
done <"$root/expected"

readme=$root$docdir/README.md
[ -f "$readme" ] || fail "no README in $docdir"
node "$source_dir/tests/docs/check-markdown-links.mjs" --home "$homepage" --tree "$source_dir" "$readme" >"$root/links" ||
  fail "the installed README's links: $(cat "$root/links")"
grep -q "]($homepage/blob/HEAD/examples/README.md" "$readme" || fail "the installed README does not link the recipes at $homepage"

finish "install: $(wc -l <"$root/expected" | tr -d ' ') recipes byte for byte, the shell ones executable; the README's links resolve at $homepage"

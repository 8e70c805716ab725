#!/usr/bin/env bash
# The first release, rehearsed on a copy of the source tree as the owner cuts it:
# set-home.sh gives it a made-up home, prepare-release.sh makes the release
# commit, release.sh and pack.sh make what users receive. Each file a user then
# reads must name the home, and none may say OWNER or that nothing is released.
# The project's own release, install, link, version, formula, issue-form and
# man-page checks must pass on the released tree, under a mandoc whose Markdown
# footer ends " - NOTCHPROBE(1)", as mandoc's releases after 1.14.6 write it. Both
# scripts run with macOS's tools, and under NOTCHPROBE_MAC_BASH (macOS's bash 3.2)
# where it names one, and must give exactly the tree this machine's bash gives.
#   tests/packaging/release/check-first-release.sh SOURCE_DIR WORK_DIR
# Exits 77 (not run) where SOURCE_DIR is not a git clone, or a tool is missing.
set -euo pipefail
export LC_ALL=C
source_dir=$(cd "$1" && pwd) work=$2
here=$(cd "$(dirname "$0")" && pwd)
home=https://github.com/example-owner/notchprobe
# A fixed day, 2027-01-04, so that two runs date alike.
export SOURCE_DATE_EPOCH=1799020800
day=2027-01-04 page_day="January 4, 2027"
# shellcheck source=tests/lib.sh
source "$here/../../lib.sh"
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "not run: $source_dir is not a git clone"; exit 77; }
rm -rf "$work" && mkdir -p "$work/tree"
work=$(cd "$work" && pwd)
macos_path=$(bash "$here/../../macos-tools/path.sh" "$work/macos")
mac_bash=${NOTCHPROBE_MAC_BASH:-bash}
[ -n "${NOTCHPROBE_MAC_BASH:-}" ] || echo "no NOTCHPROBE_MAC_BASH: the scripts run under this bash alone"
# Runs SCRIPT ARGS... with macOS's tools and its bash.
on_macos() { PATH=$macos_path "$mac_bash" "$@"; }
# Prints each line of the files under the folders or files named that says OWNER
# as the account, or that nothing is released yet.
unreleased='OWNER([^A-Za-z0-9_]|$)|published yet|<!-- /?until |will be on npm from'
unreleased_words() { grep -rnE "$unreleased" "$@" || :; }

copy_working_tree "$source_dir" "$work/tree"
tree=$work/tree
# shellcheck source=packaging/lib.sh
source "$tree/packaging/lib.sh"
version=$(bash "$tree/packaging/version.sh" "$tree")
if grep -q '^## \[[0-9][0-9.]*\] - ' "$tree/CHANGELOG.md" || [ "$(tree_home "$tree")" != "$placeholder_home" ]; then
  echo "not run: the tree was released or given its home already; the first release is behind it"
  exit 77
fi

# Where the two scripts refuse: before the home, a prepared release; a home that
# is no GitHub page.
# refused WHY SAYS SCRIPT ARGS...: SCRIPT stops with status 1 or 2, saying SAYS,
# and the tree is as it was.
refused() {
  local why=$1 says=$2 status=0
  shift 2
  on_macos "$@" >"$work/refused.log" 2>&1 || status=$?
  [ "$status" = 1 ] || [ "$status" = 2 ] || fail "$why: status $status"
  grep -qF -- "$says" "$work/refused.log" || fail "$why: no '$says' in: $(cat "$work/refused.log")"
  [ -z "$(git -C "$tree" status --porcelain)" ] || { fail "$why: the tree changed"; git -C "$tree" checkout -q -- .; }
}
refused "a release before the home" "run packaging/set-home.sh" "$tree/packaging/prepare-release.sh" "$version"
for url in http://github.com/example-owner/notchprobe "$home.git" https://github.com/-x/notchprobe \
  https://github.com/example-owner "https://github.com/a\"b/notchprobe" "$placeholder_home"; do
  refused "the home $url" "set-home.sh:" "$tree/packaging/set-home.sh" "$url"
done

# The home, once, alike under both shells.
git clone -q "$tree" "$work/other"
on_macos "$tree/packaging/set-home.sh" "$home/" >"$work/set-home.log" 2>&1 ||
  { cat "$work/set-home.log"; fail "set-home.sh did not set the home"; exit 1; }
bash "$work/other/packaging/set-home.sh" "$home" >/dev/null
diff -r -x .git "$tree" "$work/other" >"$work/shells.diff" || fail "set-home.sh under two shells: $(head -n 20 "$work/shells.diff")"
[ "$(tree_home "$tree")" = "$home" ] || fail "CMakeLists.txt's home is $(tree_home "$tree")"
left=$(placeholder_lines "$tree")
[ -z "$left" ] || fail "OWNER is left where a reader sees it: $left"
grep -qF "brew install example-owner/notchprobe/notchprobe" "$tree/README.md" || fail "the README's tap"
grep -qF -- "--repo example-owner/notchprobe" "$tree/README.md" || fail "the README's gh attestation line"
on_macos "$tree/packaging/set-home.sh" "$home" | grep -q "nothing to change" || fail "the same home again"
commit "$tree" "the home"
refused "another home" "home is $home already" "$tree/packaging/set-home.sh" https://github.com/else/notchprobe
echo '// changed' >>"$tree/src/main.cpp"
on_macos "$tree/packaging/prepare-release.sh" "$version" >/dev/null 2>"$work/refused.log" &&
  fail "a release prepared over uncommitted changes"
grep -qF "uncommitted changes" "$work/refused.log" || fail "a dirty tree: $(cat "$work/refused.log")"
git -C "$tree" checkout -q -- .
refused "another version" "CMakeLists.txt says $version, not 9.9.9" "$tree/packaging/prepare-release.sh" 9.9.9

# The release commit, alike under both shells; and once without SOURCE_DATE_EPOCH,
# dated today in UTC.
rm -rf "$work/other" && git clone -q "$tree" "$work/other" && git clone -q "$tree" "$work/today"
before=$(date -u +%Y-%m-%d)
(unset SOURCE_DATE_EPOCH && bash "$work/today/packaging/prepare-release.sh" "$version" >/dev/null) ||
  fail "prepare-release.sh without SOURCE_DATE_EPOCH"
after=$(date -u +%Y-%m-%d)
grep -qx -e "## \[$version\] - $before" -e "## \[$version\] - $after" "$work/today/CHANGELOG.md" ||
  fail "without SOURCE_DATE_EPOCH the release is not dated today, $before: $(grep "^## \[$version" "$work/today/CHANGELOG.md")"
on_macos "$tree/packaging/prepare-release.sh" "$version" >"$work/prepare.log" 2>&1 ||
  { cat "$work/prepare.log"; fail "prepare-release.sh did not prepare $version"; exit 1; }
bash "$work/other/packaging/prepare-release.sh" "$version" >/dev/null
diff -r -x .git "$tree" "$work/other" >"$work/shells.diff" || fail "prepare-release.sh under two shells: $(head -n 20 "$work/shells.diff")"
grep -qx "## \[$version\] - $day" "$tree/CHANGELOG.md" || fail "the changelog's section is not dated $day"
[ "$(grep -m 1 '^## ' "$tree/CHANGELOG.md")" = "## [Unreleased]" ] || fail "no Unreleased above the release"
grep -qx ".Dd $page_day" "$tree/doc/notchprobe.1" || fail "the man page is not dated $page_day"
grep -qF "$page_day" "$tree/doc/notchprobe.md" || fail "doc/notchprobe.md was not made again"
[ "$(bash "$tree/packaging/version.sh" --released "$tree" 2>&1)" = "$version" ] ||
  fail "version.sh --released: $(bash "$tree/packaging/version.sh" --released "$tree" 2>&1)"
left=$(unreleased_words "$tree/README.md" "$tree/packaging/npm" "$tree/doc" "$tree/examples")
[ -z "$left" ] || fail "the released docs still say: $left"
commit "$tree" "notchprobe $version"

# Main's own checks on the released tree, under the newer mandoc, first on PATH.
mkdir -p "$work/newer-mandoc"
real_mandoc=$(command -v mandoc)
cat >"$work/newer-mandoc/mandoc" <<MANDOC
#!/bin/sh
# mandoc as its releases after 1.14.6 end a Markdown page.
if [ "\$1" = -T ] && [ "\$2" = markdown ]; then
  "$real_mandoc" "\$@" | sed '\$s/\$/ - NOTCHPROBE(1)/'
else
  exec "$real_mandoc" "\$@"
fi
MANDOC
chmod 755 "$work/newer-mandoc/mandoc"
PATH=$work/newer-mandoc:$PATH
[ "$(mandoc -T markdown "$tree/doc/notchprobe.1" | tail -n 1)" = "notchprobe $version - $page_day - NOTCHPROBE(1)" ] ||
  fail "the newer mandoc's stand-in: $(mandoc -T markdown "$tree/doc/notchprobe.1" | tail -n 1)"
# check NAME COMMAND...: one of main's checks, run on the released tree; one that
# says it did not run here (77: a locale this machine lacks) is named, not failed.
check() {
  local name=$1 status=0
  shift
  "$@" >"$work/$name.log" 2>&1 || status=$?
  case $status in
    0) ;;
    77) echo "$name did not run on the released tree: $(grep -m 1 'not' "$work/$name.log")" ;;
    *) fail "$name on the released tree: $(tail -n 20 "$work/$name.log")" ;;
  esac
}
check man_page_lints_clean mandoc -T lint -W warning "$tree/doc/notchprobe.1"
check man_page_markdown_is_current bash "$tree/tools/man-page-markdown.sh" --check "$tree"
# shellcheck disable=SC2016 # the arguments are expanded by the inner bash
check version_agrees_everywhere bash -c '[ "$(bash "$1/packaging/version.sh" "$1")" = "$2" ]' - "$tree" "$version"
check markdown_links_resolve node "$tree/tests/docs/check-markdown-links.mjs" "$tree"
check issue_form_asks_for_a_macs_figures ruby "$tree/tests/docs/check-issue-form.rb" "$tree/.github/ISSUE_TEMPLATE/bug_report.yml"
check homebrew_formula_is_valid_ruby bash "$tree/tests/packaging/homebrew/check-formula.sh" "$tree/packaging/homebrew/formula.sh" "$work/formula"
check release_notes_put_each_paragraph_on_one_line bash "$tree/tests/packaging/release/check-release-notes.sh" "$tree" "$work/release-notes"
# The release check makes the release, as a tag would, into $work/release/release.
check release_script_makes_every_file bash "$tree/tests/packaging/release/check-release.sh" "$tree" "$work/release"
out=$work/release/release
name=notchprobe-$version

# What users receive. The binary archive: its README, man page and recipes.
binary_archive=$(cd "$out" && ls "$name"-*-*.tar.gz)
mkdir "$work/binary" && tar -xzf "$out/$binary_archive" -C "$work/binary"
shipped=$work/binary/${binary_archive%.tar.gz}
left=$(unreleased_words "$shipped")
[ -z "$left" ] || fail "the binary archive says: $left"
grep -qF "brew install example-owner/notchprobe/notchprobe" "$shipped/share/doc/notchprobe/README.md" ||
  fail "the archive's README does not name the tap"
grep -qF "]($home/blob/HEAD/examples/README.md" "$shipped/share/doc/notchprobe/README.md" ||
  fail "the archive's README does not link the home"
grep -qx ".Dd $page_day" "$shipped/share/man/man1/notchprobe.1" || fail "the archive's man page is not dated"
[ -x "$shipped/share/notchprobe/examples/sketchybar/plugins/notch.sh" ] || fail "the archive's recipes"
# The formula, and what its source build installs: its own cmake steps on the
# source archive, then the install check.
grep -qx "  homepage \"$home\"" "$out/notchprobe.rb" || fail "the formula's homepage: $(grep homepage "$out/notchprobe.rb")"
mkdir "$work/source" && tar -xzf "$out/$name.tar.gz" -C "$work/source"
source_tree=$work/source/$name
# shellcheck disable=SC2016 # the arguments are expanded by the inner bash
check formula_source_build bash -c 'cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr/local && cmake --build "$2"' - "$source_tree" "$work/source-build"
check install_carries_the_recipes_and_a_readme_linking_home bash "$tree/tests/build/check-install.sh" "$source_tree" \
  "$work/source-build" Release "$home" /usr/local/share /usr/local/share/doc/notchprobe
mkdir "$work/installed"
DESTDIR=$work/installed cmake --install "$work/source-build" >/dev/null
left=$(unreleased_words "$work/installed")
[ -z "$left" ] || fail "the source build installs: $left"
# The npm package, packed as a release packs it (here from this machine's tool).
on_macos "$tree/packaging/npm/pack.sh" "$shipped" "$work/npm" >/dev/null || fail "pack.sh refused the released tree"
mkdir "$work/npm/unpacked" && tar -xzf "$work/npm/$name.tgz" -C "$work/npm/unpacked"
left=$(unreleased_words "$work/npm/unpacked")
[ -z "$left" ] || fail "the npm package says: $left"
# shellcheck disable=SC2016 # JavaScript, with its own template strings
node -e '
  const [file, home] = process.argv.slice(1);
  const m = JSON.parse(require("node:fs").readFileSync(file, "utf8"));
  const found = [m.homepage, m.repository.url, m.bugs.url].join(" ");
  const want = [`${home}#readme`, `git+${home}.git`, `${home}/issues`].join(" ");
  if (found !== want) { console.log(`FAIL: the npm package names ${found}, not ${want}`); process.exit(1); }
' "$work/npm/unpacked/package/package.json" "$home" || fail "the npm package's manifest"
grep -qF "]($home)" "$work/npm/unpacked/package/README.md" || fail "the npm README does not link the home"
# The release notes.
notes=$(on_macos "$tree/packaging/release-notes.sh" "$tree") || fail "no release notes"
for text in "brew install example-owner/notchprobe/notchprobe" "example-owner/homebrew-notchprobe" \
  "--repo example-owner/notchprobe" "($home#from-a-release)" "share/notchprobe/examples" \
  "($home/blob/v$version/examples/README.md)"; do
  grep -qF -- "$text" <<<"$notes" || fail "the notes do not say $text"
done
left=$(printf '%s\n' "$notes" | grep -nE "$unreleased" || :)
[ -z "$left" ] || fail "the notes say: $left"

finish "first release rehearsed: $version dated $day at $home"

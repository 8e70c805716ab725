#!/usr/bin/env bash
# Runs packaging/release-notes.sh with macOS's tools on a made-up tree whose
# changelog is wrapped as a Markdown file is, and requires exactly the notes GitHub
# shows well: the newest dated section alone, each paragraph and list item on one
# line, headings, blank lines and code as they were, then how to install and check.
#   tests/packaging/release/check-release-notes.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
# shellcheck source=tests/lib.sh
source "$source_dir/tests/lib.sh"
rm -rf "$work" && mkdir -p "$work/tree/doc" "$work/tree/packaging"
macos_path=$(bash "$source_dir/tests/macos-tools/path.sh" "$work/macos")
cp "$source_dir"/packaging/{release-notes.sh,version.sh,lib.sh} "$work/tree/packaging/"
echo 'project(notchprobe VERSION 2.1.0 HOMEPAGE_URL "https://github.com/someone/notch-probe" LANGUAGES CXX)' \
  >"$work/tree/CMakeLists.txt"
printf '.Dd January 4, 2027\n.Os notchprobe 2.1.0\n' >"$work/tree/doc/notchprobe.1"
cat >"$work/tree/CHANGELOG.md" <<'CHANGELOG'
# Changelog

## [Unreleased]

- Not yet.

## [2.1.0] - 2027-01-04

A paragraph wrapped
over three
lines.

### Added

- An item wrapped
  over two lines.
  - A nested item,
    wrapped too.
- A short item: `brew install someone/notchprobe/notchprobe`.
1. A numbered item
   wrapped.

```sh
notchprobe
  | jq .top
```

## [2.0.0] - 2026-12-30

- An older item.
CHANGELOG
expected='A paragraph wrapped over three lines.

### Added

- An item wrapped over two lines.
  - A nested item, wrapped too.
- A short item: `brew install someone/notchprobe/notchprobe`.
1. A numbered item wrapped.

```sh
notchprobe
  | jq .top
```

### Install'
notes=$(PATH=$macos_path bash "$work/tree/packaging/release-notes.sh" "$work/tree") ||
  { echo "FAIL: release-notes.sh failed"; exit 1; }
[ "${notes%%$'\n\n'### Install*}"$'\n\n'"### Install" = "$expected" ] ||
  fail "the notes begin:"$'\n'"$notes"
for text in "brew install someone/notchprobe/notchprobe" "notchprobe-2.1.0-macos-universal.tar.gz" \
  "npm install notchprobe" "shasum -a 256 -c SHA256SUMS" "gh auth login" "gh attestation verify FILE --repo someone/notch-probe" \
  "(https://github.com/someone/notch-probe#from-a-release)" "share/notchprobe/examples" \
  "(https://github.com/someone/notch-probe/blob/v2.1.0/examples/README.md)"; do
  grep -qF -- "$text" <<<"$notes" || fail "the notes do not say $text"
done
# After the changelog's section, every line is a heading, a blank or one whole
# paragraph: no line of the notes continues the one above it.
if awk 'prev != "" && $0 != "" && $0 !~ /^(#|[ \t]*([-*+]|[0-9]+[.)]) )/ && !fenced { bad = 1 }
        /^```/ { fenced = !fenced } { prev = $0 } END { exit !bad }' <<<"$notes"; then
  fail "a paragraph or item spans lines:"$'\n'"$notes"
fi
! grep -n OWNER <<<"$notes" || fail "the notes name OWNER, not the home's account"
# A man page dated otherwise than the release is refused, saying what it must say.
sed -i.bak 's/^\.Dd .*/.Dd December 30, 2026/' "$work/tree/doc/notchprobe.1"
if PATH=$macos_path bash "$work/tree/packaging/release-notes.sh" "$work/tree" >/dev/null 2>"$work/undated.log"; then
  fail "notes made for a man page dated otherwise"
fi
grep -qF "the man page's .Dd says December 30, 2026: a release makes it .Dd January 4, 2027" "$work/undated.log" ||
  fail "the man page's date was refused without saying why: $(cat "$work/undated.log")"
# A tree that still says OWNER, or that nothing is released, is refused, naming
# where.
sed -i.bak 's/^\.Dd .*/.Dd January 4, 2027/' "$work/tree/doc/notchprobe.1"
for case in "owner|brew install OWNER/notchprobe/notchprobe|README.md:2|say OWNER" \
  "unreleased|<!-- until the first release -->|README.md:2|say that nothing is released"; do
  IFS='|' read -r name line where says <<<"$case"
  printf '# notchprobe\n%s\n' "$line" >"$work/tree/README.md"
  if PATH=$macos_path bash "$work/tree/packaging/release-notes.sh" "$work/tree" >/dev/null 2>"$work/$name.log"; then
    fail "notes made for a tree whose README says $line"
  fi
  grep -qF "$says" "$work/$name.log" && grep -q "^$where" "$work/$name.log" ||
    fail "$name: refused without naming $where: $(cat "$work/$name.log")"
done
finish "release notes"

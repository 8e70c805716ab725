# shellcheck shell=bash
# Sourced by the release and packaging scripts, under macOS's /bin/bash (3.2) as
# under a newer one: the project's home and what it names, and the checks of
# versions, URLs, times and checksums they share.

# Prints the SHA-256 lines of FILE... (HASH, two spaces, NAME), or with -c checks
# such lines, with whichever of sha256sum (Linux) and shasum (macOS) is there.
sha256() {
  if command -v sha256sum >/dev/null; then sha256sum "$@"; else shasum -a 256 "$@"; fi
}

# Returns whether version A is older than version B, both X.Y.Z, compared as numbers.
older() {
  local a b i
  IFS=. read -ra a <<<"$1"
  IFS=. read -ra b <<<"$2"
  for i in 0 1 2; do
    ((10#${a[i]} == 10#${b[i]})) || return $((10#${a[i]} > 10#${b[i]}))
  done
  return 1
}

# Prints the day YYYY-MM-DD as a man page's .Dd gives it: "January 4, 2027".
# NOTE: date's %B follows the locale, and mdoc wants the English month.
mdoc_date() {
  echo "$1" | awk -F - '{ split("January February March April May June July August September October November December", month, " ")
    printf "%s %d, %s\n", month[$2 + 0], $3 + 0, $1 }'
}

# Writes standard input over FILE where it differs, keeping FILE's mode (cat, not
# mv, into the file itself); returns whether it differed.
rewrite() {
  local made status=0
  made=$(mktemp)
  cat >"$made"
  if cmp -s "$made" "$1"; then status=1; else cat "$made" >"$1"; fi
  rm -f "$made"
  return "$status"
}

# Returns whether VALUE is a whole number of seconds, as SOURCE_DATE_EPOCH must be.
whole_seconds() {
  case $1 in '' | *[!0-9]*) return 1 ;; esac
}

# CMakeLists.txt's project(HOMEPAGE_URL) holds the home. Until the owner runs
# packaging/set-home.sh once, it is the placeholder below, and the files a reader
# sees say OWNER where the account goes.
# shellcheck disable=SC2034 # for the scripts that source this file
placeholder_home=https://github.com/OWNER/notchprobe

# Prints the home that the tree TOP holds; fails, saying why, where it holds none.
tree_home() {
  local found
  found=$(sed -n 's/^project(notchprobe .*HOMEPAGE_URL "\([^"]*\)".*/\1/p' "$1/CMakeLists.txt")
  if [ -z "$found" ] || [ "$(printf '%s\n' "$found" | wc -l)" -ne 1 ]; then
    echo "$1/CMakeLists.txt has no one project(notchprobe ... HOMEPAGE_URL \"...\")" >&2
    return 1
  fi
  printf '%s\n' "$found"
}

# Returns whether URL is a plain https:// URL: one that can stand inside a Ruby or
# JSON string and a Markdown link as it is, with no quote, space, #{ or parenthesis.
# NOTE: the classes are ASCII only in the C locale; elsewhere a range follows the
# locale's collation (Turkish leaves out "i"), and letters such as "é" match [a-z].
plain_https_url() {
  LC_ALL=C expr "X$1" : 'Xhttps://[A-Za-z0-9._~:/?&=%+@!,;-]*[A-Za-z0-9_~/-]$' >/dev/null
}

# Returns whether URL is a plain https:// or file:/// URL: a download, a root for
# bottles (file:/// for a local tap).
plain_download_url() {
  case $1 in file:///*) plain_https_url "https://${1#file:///}" ;; *) plain_https_url "$1" ;; esac
}

# Returns whether URL is a GitHub repository's page, https://github.com/ACCOUNT/REPO,
# as GitHub allows the names: an account of letters, digits and single inner
# hyphens, up to 39; a repository of letters, digits, ".", "_" and "-", up to 100,
# neither "." nor "..".
github_home() {
  local account repo
  LC_ALL=C expr "X$1" : 'Xhttps://github\.com/[A-Za-z0-9-]*/[A-Za-z0-9._-]*$' >/dev/null || return 1
  account=${1#https://github.com/} repo=${account#*/} account=${account%%/*}
  [ -n "$account" ] && [ ${#account} -le 39 ] && [ -n "$repo" ] && [ ${#repo} -le 100 ] || return 1
  case $account in -* | *- | *--*) return 1 ;; esac
  case $repo in . | .. | *.git) return 1 ;; esac
}

# Prints the files of TOP, one a line, that a reader sees (the docs, the recipes,
# GitHub's forms and workflows, the npm package's face, CMake's default page): the
# ones set-home.sh writes the home into, and the ones a release may not ship while
# they say OWNER or that nothing is released.
reader_files() {
  local file folder
  (cd "$1" && {
    for file in README.md CONTRIBUTING.md CHANGELOG.md CMakeLists.txt \
      packaging/npm/package.json packaging/npm/README.md; do
      [ ! -f "$file" ] || printf '%s\n' "$file"
    done
    for folder in doc examples .github; do
      [ ! -d "$folder" ] ||
        find "$folder" -type f \( -name '*.md' -o -name '*.yml' -o -name '*.1' \)
    done
  } | LC_ALL=C sort)
}

# Prints, as FILE:LINE:TEXT, each line of TOP's reader files that still says OWNER
# as the account (OWNER_READ and such, CMake's names, are not the account).
placeholder_lines() {
  local file
  reader_files "$1" | while IFS= read -r file; do
    grep -n -E 'OWNER([^A-Za-z0-9_]|$)' "$1/$file" | sed "s|^|$file:|" || :
  done
}

# The marks, each on a line of its own, around a passage that holds only until the
# home is set (set-home.sh drops it) or until the first release (prepare-release.sh
# drops it then). Markdown shows neither mark.
# shellcheck disable=SC2034 # for the scripts that source this file
{
  until_home_open='<!-- until the home is set -->'
  until_home_close='<!-- /until the home is set -->'
  until_released_open='<!-- until the first release -->'
  until_released_close='<!-- /until the first release -->'
}

# Prints FILE without the passages between a line START and a line STOP, the marks
# and the blank line after each included.
without_passages() {
  awk -v start="$1" -v stop="$2" '
    $0 == start { skipping = 1; next }
    skipping && $0 == stop { skipping = 0; after = 1; next }
    skipping { next }
    after && /^$/ { after = 0; next }
    { after = 0; print }' "$3"
}

# Prints, as FILE:LINE, where TOP's reader files still say that nothing is released.
unreleased_lines() {
  local file
  reader_files "$1" | while IFS= read -r file; do
    grep -n -F -e "$until_released_open" "$1/$file" | sed "s|^\([0-9]*\):.*|$file:\1|" || :
  done
}

#!/usr/bin/env bash
# Checks the Homebrew formula script: what it writes is valid Ruby that Homebrew's
# strict audit accepts, and it takes and refuses the same values in every locale,
# refusing with nothing written any value that would break out of a Ruby string.
#   tests/packaging/homebrew/check-formula.sh FORMULA_SH OUT_DIR
# Exits 77 (skipped), naming them, when a locale it needs is not on the machine.
set -uo pipefail
script=$1 out=$2
mkdir -p "$out"
fail=0
sum=$(printf '0%.0s' {1..64})

formula="$out/notchprobe.rb"
if ! bash "$script" https://example.org/notchprobe-1.0.0.tar.gz "$sum" \
     https://example.org/notchprobe >"$formula"; then
  echo "formula.sh refused plain values" >&2
  exit 1
fi
ruby -c "$formula" || fail=1
grep -q '^class Notchprobe < Formula$' "$formula" || { echo "no Notchprobe class" >&2; fail=1; }
# brew audit --strict wants bin/"notchprobe", not "#{bin}/notchprobe".
if grep -En '"#\{[a-z_]+\}/' "$formula" >&2; then
  echo "an interpolated path, which brew audit --strict refuses" >&2; fail=1
fi

# The values are tried with macOS's tools, as the release runs it on a Mac.
macos_path=$(bash "$(dirname "$0")/../../macos-tools/path.sh" "$out/macos")
# written LOCALE URL SHA256: formula.sh takes the values and writes a formula.
written() {
  PATH=$macos_path LC_ALL=$1 bash "$script" "$2" "$3" https://example.org >"$out/taken.rb" 2>/dev/null &&
    [ -s "$out/taken.rb" ]
}
good_urls=(
  https://example.org/notchprobe-1.0.0.tar.gz
  https://github.com/owner/notchprobe/archive/v1.0.0.tar.gz  # an "i", which Turkish collation left out of a-z
  "file:///tmp/notchprobe-1.0.0.tar.gz"
)
# shellcheck disable=SC2016 # the quotes keep $(...) and backquotes as they are, on purpose
bad_urls=(
  'https://example.org/a"b.tar.gz'
  'https://example.org/#{system("id")}.tar.gz'
  'https://example.org/`id`.tar.gz'
  'https://example.org/$(id).tar.gz'
  $'https://example.org/a\nb.tar.gz'
  $'https://example.org/\xff.tar.gz'              # not UTF-8
  'https://example.org/né-ß.tar.gz'               # letters outside ASCII
  'https://example.org/ｎｏｔｃｈ.tar.gz'          # fullwidth letters
  'http://example.org/notchprobe-1.0.0.tar.gz'
  'https://example.org/a b.tar.gz'
)
bad_sums=(
  "${sum}0"
  "$(printf '²%.0s' {1..64})"                     # superscript twos, digits to a UTF-8 locale
  "$(printf 'A%.0s' {1..64})"                     # upper case
)

# shellcheck source=tests/setup.sh
source "$(dirname "$0")/../../setup.sh"
missing=()
for locale in C en_US.UTF-8 tr_TR.UTF-8; do
  if [ "$locale" != C ] && ! has_locale "$locale"; then
    missing+=("$locale")
    continue
  fi
  for url in "${good_urls[@]}"; do
    written "$locale" "$url" "$sum" || { echo "$locale: refused the URL $url" >&2; fail=1; }
  done
  for url in "${bad_urls[@]}"; do
    ! written "$locale" "$url" "$sum" || { echo "$locale: took the URL $url" >&2; fail=1; }
  done
  for bad in "${bad_sums[@]}"; do
    ! written "$locale" https://example.org/n.tar.gz "$bad" ||
      { echo "$locale: took the checksum $bad" >&2; fail=1; }
  done
done

# The bottle block: after the source's sha256, before depends_on; the root URL;
# arm64 first whatever the order given; the digests in one column.
bottled="$out/bottled.rb"
other=$(printf 'a%.0s' {1..64})
if PATH=$macos_path bash "$script" https://example.org/notchprobe-1.0.0.tar.gz "$sum" https://example.org \
     file:///tmp/release "monterey:$other" "arm64_monterey:$sum" >"$bottled"; then
  ruby -c "$bottled" >/dev/null || { echo "the bottled formula is not valid Ruby" >&2; fail=1; }
  block=$(sed -n '/^  sha256 "/,/^  depends_on "cmake"/p' "$bottled")
  expected="  sha256 \"$sum\"

  bottle do
    root_url \"file:///tmp/release\"
    sha256 cellar: :any_skip_relocation, arm64_monterey: \"$sum\"
    sha256 cellar: :any_skip_relocation, monterey:       \"$other\"
  end

  depends_on \"cmake\" => :build"
  [ "$block" = "$expected" ] || { printf 'the bottle block is:\n%s\n' "$block" >&2; fail=1; }
  grep -q '^  def install$' "$bottled" || { echo "the bottled formula cannot build from source" >&2; fail=1; }
else
  echo "formula.sh refused plain bottles" >&2; fail=1
fi
# The order brew reads: it pours the first bottle of the Mac's architecture whose
# release is not newer, so each architecture lists its newest release first, given
# in any order. golden_gate (macOS 27) is the newest name brew knows.
ordered=$(PATH=$macos_path bash "$script" https://example.org/n.tar.gz "$sum" https://example.org https://example.org/dl \
  "monterey:$sum" "arm64_monterey:$sum" "sequoia:$sum" "arm64_sequoia:$sum" "arm64_golden_gate:$sum" |
  sed -n 's/^    sha256 cellar: :any_skip_relocation, \([a-z0-9_]*\): .*/\1/p' | tr '\n' ' ')
[ "$ordered" = "arm64_golden_gate arm64_sequoia arm64_monterey sequoia monterey " ] ||
  { echo "the bottles are listed as: $ordered" >&2; fail=1; }
#   bottle arguments, refused|why
while IFS='|' read -r bottle_args why; do
  read -ra words <<<"$bottle_args"
  ! PATH=$macos_path bash "$script" https://example.org/n.tar.gz "$sum" https://example.org "${words[@]}" \
    >"$out/taken.rb" 2>/dev/null || { echo "took $why: $bottle_args" >&2; fail=1; }
done <<CASES
https://example.org/dl|a root URL without bottles
http://example.org/dl monterey:$sum|a root URL that is not https
https://example.org/#{system("id")} monterey:$sum|a root URL that would break out of its string
https://example.org/dl bigsur:$sum|a tag Homebrew does not know
https://example.org/dl x86_64_linux:$sum|a Linux tag
https://example.org/dl el_capitan:$sum|a release brew has dropped
https://example.org/dl arm64_mojave:$sum|and its arm64 form
https://example.org/dl monterey|a tag without a checksum
https://example.org/dl monterey:${sum}0|a checksum too long
https://example.org/dl monterey:$sum monterey:$other|two bottles for one tag
CASES

[ "$fail" = 0 ] || exit 1
if ((${#missing[@]})); then
  echo "not checked in ${missing[*]}: no such locale here (the test command generates them)"
  exit 77
fi
echo "formula is valid Ruby with no interpolated path; the same values taken and refused in every locale"

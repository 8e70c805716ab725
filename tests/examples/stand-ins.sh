# Sourced by the status-bar recipe checks, after setting work to an empty folder:
# a stand-in notchprobe, the lines it is made to print, and the shells to run a
# recipe in.
# shellcheck shell=bash

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The stand-in sits in a folder whose name holds a space and a quote, so that a
# recipe which does not quote the tool's path fails.
standin="${work:?set work before sourcing}/it's here/notchprobe"
mkdir -p "${standin%/*}"
cat >"$standin" <<'STANDIN'
#!/bin/sh
# Writes what the check left beside it: err to standard error, out to standard output.
cd "$(dirname "$0")" || exit 1
[ -f err ] && cat err >&2
cat out
STANDIN
chmod 755 "$standin"

# Makes the stand-in print LINE and a line feed, and nothing on standard error.
standin_prints() {
  printf '%s\n' "$1" >"${standin%/*}/out"
  rm -f "${standin%/*}/err"
}

# Makes the stand-in also write macOS's own note, as a run without a window server
# may, to standard error.
standin_complains() {
  echo '_RegisterApplication(), FAILED TO establish the default connection to the WindowServer' \
    >"${standin%/*}/err"
}

# What a recipe makes of each line: the gap in whole points, or - for none at all.
#   gap|line|why
# shellcheck disable=SC2034 # read by the checks that source this file
lines_and_gaps='185|{"top":32.0,"notchWidth":185.0}|a 14-inch MacBook Pro at its default resolution
221|{"top":38.0,"notchWidth":220.9}|rounded up: 220 would be a gap narrower than the housing
1|{"top":32.0,"notchWidth":1.0e-7}|written with an exponent, and still above 0
-|{"top":0.0,"notchWidth":0.0}|the primary display shows no housing
-|{"top":32.0,"notchWidth":null}|a figure that is not a number
-|{"top":32.0,"notchWidth":-20.0}|strips wider than the frame
-|{"top":32.0,"notchWidth":-0.0}|negative zero is not above 0
-||an empty line
-|_RegisterApplication(), FAILED TO establish the default connection|text that is not JSON
-|{"top":32.0,"notchWidth":18.5.0}|a number that does not parse
-|{"top":32.0,"notchWidth":0185.0}|a leading zero is not JSON, and SketchyBar would read octal
-|{"top":32.0,"notchWidth":185.0} and more|text after the object
-|{"top":32.0}|no width at all'

# The shells to run a recipe in: sh, and dash and bash where they are other shells.
shells=(sh)
for shell in dash bash; do
  path=$(command -v "$shell") || continue
  [ "$(readlink -f "$path")" = "$(readlink -f "$(command -v sh)")" ] || shells+=("$shell")
done

# The locales to run a recipe in: C, and Turkish where the machine has it, whose
# decimal comma must not cut 220.9 to 220.
# shellcheck source=tests/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/../setup.sh"
locales=(C)
if has_locale tr_TR.UTF-8; then
  locales+=(tr_TR.UTF-8)
else
  echo "no tr_TR.UTF-8 locale here: the recipes are run in the C locale only"
fi


# Sets macos_path to the PATH of stand-ins for macOS's tools (on a Mac, PATH
# itself), laid out the first time from the PATH of that moment.
macos_path=
macos_tools() {
  [ -n "$macos_path" ] ||
    macos_path=$(bash "$(dirname "${BASH_SOURCE[0]}")/../macos-tools/path.sh" "$work/macos")
}

# Prints the path of RECIPE as it runs here on macOS's tools: off a Mac, a copy
# whose PATH line puts the stand-ins where it names the system's folders.
on_macos() {
  local copy
  copy=$work/on-macos/$(basename "$(dirname "$1")")/${1##*/}
  macos_tools
  [ "$(uname)" != Darwin ] || { echo "$1"; return; }
  mkdir -p "${copy%/*}"
  sed "s|/usr/bin:/bin:/usr/sbin:/sbin|$macos_path|" "$1" >"$copy" && chmod 755 "$copy"
  echo "$copy"
}

# Runs RECIPE in SHELL and LOCALE with NOTCHPROBE set to TOOL, and any further
# NAME=VALUE in its environment, its output in $work/stdout, with macOS's tools.
# Every recipe exits 0 and writes nothing to standard error, whatever the tool
# does; a case WHY that does otherwise fails.
# A TOOL of - runs it with no NOTCHPROBE at all.
run_recipe() {
  local recipe=$1 shell=$2 locale=$3 tool=$4 why=$5 status=0 named
  shift 5
  macos_tools
  named=(NOTCHPROBE="$tool")
  [ "$tool" != - ] || named=(-u NOTCHPROBE)
  env "${named[@]}" "$@" PATH="$macos_path" LC_ALL="$locale" "$shell" "$recipe" \
    >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" = 0 ] || fail "$shell, $locale, $why: exit status $status"
  [ ! -s "$work/stderr" ] || fail "$shell, $locale, $why: wrote to standard error: $(cat "$work/stderr")"
}

# Where the installs put the tool, for a recipe run with no NOTCHPROBE: what a tool
# at each of the two places prints (- for none there, x for a file that is not
# executable), and the gap the recipe must take from it.
#   gap|at /opt/homebrew/bin|at /usr/local/bin|why
# shellcheck disable=SC2034 # read by the checks that source this file
install_places='185|185.0|-|Homebrew on Apple silicon
221|-|220.9|Homebrew on Intel, the release archive, a source install
185|185.0|100.0|both: Homebrew on Apple silicon first
100|x|100.0|a file that is not executable is passed over
-|-|-|no tool in either place'

# Prints the path of a copy of RECIPE that looks for the tool under ROOT, in
# ROOT/opt/homebrew/bin and ROOT/usr/local/bin, so that a check puts tools where
# the installs do without touching the machine's own folders.
relocated() {
  local recipe=$1 root=$2 copy
  copy=$root/recipe/${recipe##*/}
  mkdir -p "${copy%/*}"
  sed -e "s|/opt/homebrew/bin/notchprobe|$root/opt/homebrew/bin/notchprobe|g" \
    -e "s|/usr/local/bin/notchprobe|$root/usr/local/bin/notchprobe|g" "$recipe" >"$copy"
  chmod 755 "$copy"
  # The places must have moved, or the check would look in the machine's own.
  grep -qF "for tool in $root/opt/homebrew/bin/notchprobe $root/usr/local/bin/notchprobe; do" "$copy" ||
    { fail "$recipe no longer looks in /opt/homebrew/bin, then /usr/local/bin, as the check expects"; return 1; }
  echo "$copy"
}

# Lays out under ROOT a tool at each place that prints WIDTH there, as a row of
# install_places says: AT_HOMEBREW for /opt/homebrew/bin, AT_LOCAL for /usr/local/bin.
place_tools() {
  local root=$1 at_homebrew=$2 at_local=$3 dir width
  rm -rf "${root:?}/opt" "${root:?}/usr"
  for dir in "opt/homebrew/bin|$at_homebrew" "usr/local/bin|$at_local"; do
    width=${dir#*|} dir=$root/${dir%|*}
    [ "$width" != - ] || continue
    mkdir -p "$dir"
    printf '#!/bin/sh\necho '\''{"top":32.0,"notchWidth":%s}'\''\n' "${width/x/1.0}" >"$dir/notchprobe"
    if [ "$width" = x ]; then chmod 644 "$dir/notchprobe"; else chmod 755 "$dir/notchprobe"; fi
  done
}

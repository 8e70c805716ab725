# Sourced by the checks: a check whose tool is missing is not run, and says which
# package brings it, rather than failing or passing as something it is not.
# shellcheck shell=bash

# Exits 77 (not run) naming PACKAGES unless COMMAND is on PATH.
#   need_tool COMMAND WHAT PACKAGES
need_tool() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "not run: needs $2 (Debian: $3)"
  exit 77
}

# Exits 77 unless the named macOS tools (awk, tar) have their stand-ins here, as
# tests/macos-tools/path.sh lays them out; on a Mac they are the real ones.
#   need_macos_tools [awk] [tar]
need_macos_tools() {
  [ "$(uname)" != Darwin ] || return 0
  local tool
  for tool; do
    case $tool in
      awk) need_tool original-awk "the original awk, which stands for macOS's" original-awk ;;
      tar) need_tool bsdtar "bsdtar, which stands for macOS's tar" libarchive-tools ;;
      *) echo "need_macos_tools: no stand-in for $tool" >&2; exit 2 ;;
    esac
  done
}

# Exits 77 unless perl has the modules that packaging/homebrew/bottle.sh packs with.
need_perl_archive_modules() {
  perl -MArchive::Tar -MIO::Compress::Gzip -e 1 >/dev/null 2>&1 && return 0
  echo "not run: needs perl with Archive::Tar and IO::Compress::Gzip (Debian: perl)"
  exit 77
}

#!/usr/bin/env bash
# Writes the Homebrew formula for a notchprobe source tarball to standard output,
# for a tap to publish:
#   packaging/homebrew/formula.sh URL SHA256 HOMEPAGE [ROOT_URL TAG:SHA256...] > notchprobe.rb
# URL is the tarball (https://, or file:// for a local tap), SHA256 its checksum,
# HOMEPAGE the project's https:// page. With ROOT_URL (https:// or file://) and a
# bottle's tag and checksum for each TAG:SHA256 (as bottle.sh makes them), the
# formula pours those bottles from ROOT_URL; it stays a source formula beneath,
# for --build-from-source.
set -euo pipefail
if [ $# -lt 3 ] || [ $# -eq 4 ]; then
  echo "usage: $0 URL SHA256 HOMEPAGE [ROOT_URL TAG:SHA256...]" >&2
  exit 2
fi
url=$1 sha256=$2 homepage=$3 root_url=${4:-}
shift 3
(($# == 0)) || shift
# shellcheck source=packaging/homebrew/tags.sh
source "$(dirname "$0")/tags.sh"

# NOTE: the values land inside Ruby string literals, which run #{...} and end at a
# quote; only plain URL characters (packaging/lib.sh) and a hexadecimal checksum are
# let through. The classes below are ASCII only in the C locale: elsewhere a range
# follows the locale's collation (Turkish leaves out "i"), and UTF-8 letters and
# digits such as "é" and "²" match [a-z] and [0-9].
export LC_ALL=C
# shellcheck source=packaging/lib.sh
source "$(dirname "$0")/../lib.sh"
if ! plain_download_url "$url"; then
  echo "formula.sh: URL must be https:// or file:/// and plain URL characters: $url" >&2
  exit 2
fi
if ! plain_https_url "$homepage"; then
  echo "formula.sh: HOMEPAGE must be https:// and plain URL characters: $homepage" >&2
  exit 2
fi
if [[ ! $sha256 =~ ^[0-9a-f]{64}$ ]]; then
  echo "formula.sh: SHA256 must be 64 lower-case hexadecimal digits: $sha256" >&2
  exit 2
fi
if [ -n "$root_url" ] && ! plain_download_url "$root_url"; then
  echo "formula.sh: ROOT_URL must be https:// or file:/// and plain URL characters: $root_url" >&2
  exit 2
fi
# The bottle block: arm64 tags first, as brew audit wants, each architecture's
# newest release first, since brew pours the first that is not newer than the Mac
# (an arm64_monterey above arm64_sequoia would shadow it); the digests in one column.
width=0 seen=" "
for bottle; do
  tag=${bottle%%:*} sum=${bottle#*:}
  if [[ $bottle != *:* ]] || ! is_bottle_tag "$tag"; then
    echo "formula.sh: a bottle is TAG:SHA256, with a macOS tag Homebrew knows (monterey, arm64_monterey): $bottle" >&2
    exit 2
  fi
  if [[ ! $sum =~ ^[0-9a-f]{64}$ ]]; then
    echo "formula.sh: the $tag bottle's SHA256 must be 64 lower-case hexadecimal digits: $sum" >&2
    exit 2
  fi
  case $seen in *" $tag "*) echo "formula.sh: two bottles for $tag" >&2; exit 2 ;; esac
  seen+="$tag "
  ((${#tag} <= width)) || width=${#tag}
done
bottles=
if [ -n "$root_url" ]; then
  bottles=$'\n  bottle do\n    root_url "'"$root_url"$'"\n'
  # shellcheck disable=SC2086 # macos_names is a list of words
  for tag in $(printf 'arm64_%s ' $macos_names) $macos_names; do
    for bottle; do
      [ "${bottle%%:*}" = "$tag" ] || continue
      bottles+=$(printf '    sha256 cellar: :any_skip_relocation, %-*s "%s"' $((width + 1)) "$tag:" "${bottle#*:}")$'\n'
    done
  done
  bottles+="  end"$'\n'
fi

cat <<FORMULA
class Notchprobe < Formula
  desc "Measure the camera housing (notch) of a Mac's display and print it as JSON"
  homepage "$homepage"
  url "$url"
  sha256 "$sha256"
$bottles
  depends_on "cmake" => :build
  depends_on macos: :monterey

  def install
    system "cmake", "-S", ".", "-B", "build", *std_cmake_args
    system "cmake", "--build", "build"
    system "cmake", "--install", "build"
  end

  test do
    # The figures are the Mac's own (zeros where it has no display), so only the
    # form of the line is checked, never the figures.
    report = JSON.parse(shell_output(bin/"notchprobe"))
    assert_equal %w[top notchWidth], report.keys
    report.each_value { |figure| assert_kind_of Numeric, figure }
  end
end
FORMULA

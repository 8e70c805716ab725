#!/usr/bin/env bash
# Writes the Homebrew formula for a notchprobe source tarball to standard output,
# for a tap to publish:
#   packaging/homebrew/formula.sh URL SHA256 HOMEPAGE > notchprobe.rb
# URL is the tarball (https://, or file:// for a local tap), SHA256 its checksum,
# HOMEPAGE the project's https:// page.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 URL SHA256 HOMEPAGE" >&2
  exit 2
fi
url=$1 sha256=$2 homepage=$3

# NOTE: the values land inside Ruby string literals, which run #{...} and end at a
# quote; only plain URL characters and a hexadecimal checksum are let through. The
# classes below are ASCII only in the C locale: elsewhere a range follows the
# locale's collation (Turkish leaves out "i"), and UTF-8 letters and digits such as
# "é" and "²" match [a-z] and [0-9].
export LC_ALL=C
plain='[A-Za-z0-9._~:/?&=%+@!,;-]+'
if [[ ! $url =~ ^(https://|file:///)$plain$ ]]; then
  echo "formula.sh: URL must be https:// or file:/// and plain URL characters: $url" >&2
  exit 2
fi
if [[ ! $homepage =~ ^https://$plain$ ]]; then
  echo "formula.sh: HOMEPAGE must be https:// and plain URL characters: $homepage" >&2
  exit 2
fi
if [[ ! $sha256 =~ ^[0-9a-f]{64}$ ]]; then
  echo "formula.sh: SHA256 must be 64 lower-case hexadecimal digits: $sha256" >&2
  exit 2
fi

cat <<FORMULA
class Notchprobe < Formula
  desc "Measure the camera housing (notch) of a Mac's display and print it as JSON"
  homepage "$homepage"
  url "$url"
  sha256 "$sha256"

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

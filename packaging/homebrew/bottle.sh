#!/usr/bin/env bash
# Makes Homebrew bottles of an installed notchprobe, one file a tag:
#   packaging/homebrew/bottle.sh STAGE OUTDIR TAG...
# STAGE is a tree as `cmake --install --prefix STAGE` lays it out (bin/notchprobe,
# share/...). For each TAG (a macOS name Homebrew knows, such as monterey, with or
# without arm64_) it writes OUTDIR/notchprobe-VERSION.TAG.bottle.tar.gz, the name
# brew asks a root URL for: a gzipped tar of the keg notchprobe/VERSION/ holding
# everything in STAGE. A universal binary serves every tag with the same bytes.
# Entries are sorted, owned by 0:0 with no names, and dated SOURCE_DATE_EPOCH or,
# without it, the newest file in STAGE, so that a second run gives the same bytes.
# It refuses, writing nothing, an unknown tag and a STAGE without bin/notchprobe.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 STAGE OUTDIR TAG..." >&2
  exit 2
fi
stage=$1 out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=packaging/homebrew/tags.sh
source "$here/tags.sh"
for tag; do
  is_bottle_tag "$tag" ||
    { echo "bottle.sh: $tag is not a macOS bottle tag Homebrew knows (such as monterey or arm64_monterey)" >&2; exit 2; }
done
[ -f "$stage/bin/notchprobe" ] && [ -x "$stage/bin/notchprobe" ] ||
  { echo "bottle.sh: $stage holds no bin/notchprobe: give the folder cmake --install --prefix made" >&2; exit 2; }
# shellcheck source=packaging/lib.sh
source "$here/../lib.sh"
whole_seconds "${SOURCE_DATE_EPOCH:-0}" ||
  { echo "bottle.sh: SOURCE_DATE_EPOCH must be a whole number of seconds: $SOURCE_DATE_EPOCH" >&2; exit 2; }
version=$(bash "$here/../version.sh")

mkdir -p "$out"
made=$(mktemp "$out/.bottle.XXXXXX")
trap 'rm -f "$made"' EXIT
# NOTE: perl's Archive::Tar, which macOS's and Debian's perl both carry, so that
# the archive is the same on either: macOS's tar has no --sort, --owner or --mtime.
perl -MArchive::Tar -MArchive::Tar::Constant -MIO::Compress::Gzip=gzip,\$GzipError -MFile::Find -e '
  my ($stage, $keg, $out) = @ARGV;
  my (@paths, $newest);
  find({ no_chdir => 1, wanted => sub {
    my $path = $File::Find::name;
    die "bottle.sh: $path is neither a file nor a folder\n" if -l $path || !(-f _ || -d _);
    my $mtime = (lstat $path)[9];
    $newest = $mtime if !defined $newest || $mtime > $newest;
    push @paths, $path;
  } }, $stage);
  my $time = defined $ENV{SOURCE_DATE_EPOCH} && $ENV{SOURCE_DATE_EPOCH} ne "" ? $ENV{SOURCE_DATE_EPOCH} : $newest;
  my %owner = (uid => 0, gid => 0, uname => "", gname => "", mtime => $time);
  my $tar = Archive::Tar->new;
  my @parts = split m{/}, $keg;
  for my $i (0 .. $#parts) {
    $tar->add_data(join("/", @parts[0 .. $i]), "", { %owner, type => DIR, mode => 0755 });
  }
  for my $path (sort { $a cmp $b } @paths) {
    (my $name = $path) =~ s{^\Q$stage\E/?}{};
    next if $name eq "";
    if (-d $path) {
      $tar->add_data("$keg/$name", "", { %owner, type => DIR, mode => 0755 });
    } else {
      open my $in, "<:raw", $path or die "bottle.sh: $path: $!\n";
      my $data = do { local $/; <$in> };
      $tar->add_data("$keg/$name", $data, { %owner, type => FILE, mode => (-x $path ? 0755 : 0644) });
    }
  }
  my $plain = $tar->write;
  gzip(\$plain => $out, Minimal => 1, Time => 0, Level => 9) or die "bottle.sh: $GzipError\n";
' "${stage%/}" "notchprobe/$version" "$made"
for tag; do
  cp "$made" "$out/notchprobe-$version.$tag.bottle.tar.gz"
  chmod 644 "$out/notchprobe-$version.$tag.bottle.tar.gz"
  echo "$out/notchprobe-$version.$tag.bottle.tar.gz"
done

#!/usr/bin/env bash
# Makes the npm package of an installed notchprobe:
#   packaging/npm/pack.sh STAGE OUTDIR HOMEPAGE
# STAGE is a tree as `cmake --install --prefix STAGE` lays it out; its
# bin/notchprobe is carried byte for byte, executable, as the package's
# bin/notchprobe. HOMEPAGE is the project's https:// page (a GitHub repository's,
# for trusted publishing, which holds package.json's repository to it). It writes
# OUTDIR/notchprobe-VERSION.tgz, npm's own name, by npm pack: the same bytes from the
# same files. The package's probe.mjs, the ES form of probe.js, is made here. It
# refuses, writing nothing, a STAGE without an executable bin/notchprobe and a
# HOMEPAGE that is not a plain https:// URL.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 STAGE OUTDIR HOMEPAGE" >&2
  exit 2
fi
stage=$1 out=$2 homepage=$3
here=$(cd "$(dirname "$0")" && pwd)
# Stops with status 2 and MESSAGE, having written nothing.
refuse() {
  echo "pack.sh: $*" >&2
  exit 2
}
export LC_ALL=C
[[ $homepage =~ ^https://[A-Za-z0-9._~:/?\&=%+@!,\;-]+$ ]] ||
  refuse "HOMEPAGE must be https:// and plain URL characters: $homepage"
{ [ -f "$stage/bin/notchprobe" ] && [ -x "$stage/bin/notchprobe" ]; } ||
  refuse "$stage holds no executable bin/notchprobe: give the folder cmake --install --prefix made"
{ command -v npm && command -v node; } >/dev/null || refuse "needs node and npm"
version=$(bash "$here/../version.sh")

# NOTE: npm pack takes the modes from disk, and forces only a top-level bin
# executable; Electron runs a file from app.asar only if it was packed executable.
umask 022
work=$(mktemp -d)
made=
cleanup() { rm -rf "$work" ${made:+"$made"}; }
trap cleanup EXIT
package=$work/package
mkdir -p "$package/bin"
cp "$here"/{package.json,README.md,index.js,index.mjs,probe.js,index.d.ts,index.d.mts,cli.js} "$package/"
cp "$stage/bin/notchprobe" "$package/bin/notchprobe"
# The ES form of the one implementation: probe.js with its export line alone
# changed, so that the ES entry imports no CommonJS.
# shellcheck disable=SC2016 # JavaScript, with its own template strings
node -e '
  const fs = require("node:fs");
  const [from, to] = process.argv.slice(1);
  const source = fs.readFileSync(from, "utf8");
  const line = "module.exports = function makeApi(";
  if (source.split(line).length !== 2) throw new Error(`${from} must hold "${line}" once`);
  fs.writeFileSync(to, source.replace(line, "export default function makeApi("));
' "$package/probe.js" "$package/probe.mjs"
chmod 644 "$package"/*.*
chmod 755 "$package/cli.js" "$package/bin/notchprobe"
# shellcheck disable=SC2016 # JavaScript, with its own template strings
node -e '
  const fs = require("node:fs");
  const [file, readme, version, homepage] = process.argv.slice(1);
  const manifest = JSON.parse(fs.readFileSync(file, "utf8"));
  Object.assign(manifest, { version, homepage, repository: { type: "git", url: `git+${homepage}.git` } });
  fs.writeFileSync(file, JSON.stringify(manifest, null, 2) + "\n");
  fs.writeFileSync(readme, fs.readFileSync(readme, "utf8").split("https://github.com/OWNER/notchprobe").join(homepage));
' "$package/package.json" "$package/README.md" "$version" "$homepage"

mkdir -p "$out"
made=$(mktemp -d "$out/.npm.XXXXXX")
(cd "$package" && npm pack --ignore-scripts --loglevel=error --pack-destination "$made") >/dev/null
mv -f "$made/notchprobe-$version.tgz" "$out/notchprobe-$version.tgz"
echo "$out/notchprobe-$version.tgz"

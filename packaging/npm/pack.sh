#!/usr/bin/env bash
# Makes the npm package of an installed notchprobe:
#   packaging/npm/pack.sh STAGE OUTDIR
# STAGE is a tree as `cmake --install --prefix STAGE` lays it out; its
# bin/notchprobe is carried byte for byte, executable, as the package's
# bin/notchprobe. It writes OUTDIR/notchprobe-VERSION.tgz, npm's own name, by npm
# pack: the same bytes from the same files, with the tree's version. The package's
# probe.mjs, the ES form of probe.js, is made here. It refuses, writing nothing, a
# STAGE without an executable bin/notchprobe, and a package.json whose homepage,
# repository and bugs are not the tree's home (packaging/set-home.sh writes them;
# trusted publishing holds the repository to the GitHub repository that stages).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 STAGE OUTDIR" >&2
  exit 2
fi
stage=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
# Stops with status 2 and MESSAGE, having written nothing.
refuse() {
  echo "pack.sh: $*" >&2
  exit 2
}
export LC_ALL=C
{ [ -f "$stage/bin/notchprobe" ] && [ -x "$stage/bin/notchprobe" ]; } ||
  refuse "$stage holds no executable bin/notchprobe: give the folder cmake --install --prefix made"
{ command -v npm && command -v node; } >/dev/null || refuse "needs node and npm"
version=$(bash "$here/../version.sh")
# shellcheck source=packaging/lib.sh
source "$here/../lib.sh"
homepage=$(tree_home "$here/../..") || refuse "the tree names no home"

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
  const [file, version, home] = process.argv.slice(1);
  const manifest = JSON.parse(fs.readFileSync(file, "utf8"));
  const want = { homepage: `${home}#readme`, repository: `git+${home}.git`, bugs: `${home}/issues` };
  const found = { homepage: manifest.homepage, repository: manifest.repository?.url, bugs: manifest.bugs?.url };
  for (const key of Object.keys(want)) {
    if (found[key] !== want[key]) {
      console.error(`pack.sh: the ${key} in package.json is ${found[key]}, not ${want[key]}, of the home in CMakeLists.txt`);
      process.exit(2);
    }
  }
  manifest.version = version;
  fs.writeFileSync(file, JSON.stringify(manifest, null, 2) + "\n");
' "$package/package.json" "$version" "$homepage"

mkdir -p "$out"
made=$(mktemp -d "$out/.npm.XXXXXX")
(cd "$package" && npm pack --ignore-scripts --loglevel=error --pack-destination "$made") >/dev/null
mv -f "$made/notchprobe-$version.tgz" "$out/notchprobe-$version.tgz"
echo "$out/notchprobe-$version.tgz"

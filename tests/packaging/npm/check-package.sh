#!/usr/bin/env bash
# Packs the npm package from a made-up installed tree holding TOOL, as a release
# does with macOS's tools, and checks the tarball: the same bytes twice, the files and modes, the
# manifest, the refusals; then installs it offline into a made-up project and holds
# the API and the command to every case (package.test.mjs). Given TOOLS_PREFIX, it
# fetches TypeScript, esbuild, webpack, Rollup (with its node-resolve and CommonJS
# plugins) and attw from npm into it: the API is
# bundled as apps bundle it, a use of its types compiled with tsc --strict in both
# module systems, and attw finds the types right.
#   tests/packaging/npm/check-package.sh SOURCE_DIR WORK_DIR TOOL [TOOLS_PREFIX]
set -euo pipefail
source_dir=$1 work=$2 tool=$3 tools_prefix=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib.sh
source "$here/../../lib.sh"
rm -rf "$work" && mkdir -p "$work"
work=$(cd "$work" && pwd)
# pack.sh runs on a Mac in the release, so here it runs with macOS's tools.
macos_path=$(bash "$here/../../macos-tools/path.sh" "$work/macos" 2>/dev/null)
pack() { PATH=$macos_path bash "$source_dir/packaging/npm/pack.sh" "$@"; }
version=$(bash "$source_dir/packaging/version.sh" "$source_dir")
# shellcheck source=packaging/lib.sh
source "$source_dir/packaging/lib.sh"
homepage=$(tree_home "$source_dir")
tarball=notchprobe-$version.tgz

stage=$work/stage
mkdir -p "$stage/bin" "$stage/share/man/man1"
cp "$tool" "$stage/bin/notchprobe"
echo '.Dd page' >"$stage/share/man/man1/notchprobe.1"
pack "$stage" "$work/out" >/dev/null || { echo "FAIL: pack.sh refused a good tree"; exit 1; }
[ "$(ls -A "$work/out")" = "$tarball" ] || fail "OUTDIR holds: $(ls -A "$work/out")"
# Again, from touched files under another umask: the same bytes.
touch "$stage/bin/notchprobe"
(umask 077 && pack "$stage" "$work/again" >/dev/null)
cmp -s "$work/out/$tarball" "$work/again/$tarball" || fail "a second pack gave other bytes"

# The files, each with its mode: the tool and the command executable, as Electron
# needs the tool packed; nothing else.
listed=$(tar -tvzf "$work/out/$tarball" | awk '{print $1, $NF}' | sort -k 2)
expected='-rw-r--r-- package/README.md
-rwxr-xr-x package/bin/notchprobe
-rwxr-xr-x package/cli.js
-rw-r--r-- package/index.d.mts
-rw-r--r-- package/index.d.ts
-rw-r--r-- package/index.js
-rw-r--r-- package/index.mjs
-rw-r--r-- package/package.json
-rw-r--r-- package/probe.js
-rw-r--r-- package/probe.mjs'
[ "$listed" = "$expected" ] || fail "the tarball holds:
$listed"
mkdir "$work/unpacked"
tar -xzf "$work/out/$tarball" -C "$work/unpacked"
cmp -s "$tool" "$work/unpacked/package/bin/notchprobe" || fail "bin/notchprobe is not the installed tool"
grep -q "$homepage#readme" "$work/unpacked/package/README.md" || fail "the package's README does not link the project"
# Both forms of the one implementation: the ES one differs by its export line alone.
changed=$(diff "$work/unpacked/package/probe.js" "$work/unpacked/package/probe.mjs" | grep '^[<>]' || true)
[ "$changed" = "< module.exports = function makeApi({ childProcess, fs, path, here }) {
> export default function makeApi({ childProcess, fs, path, here }) {" ] ||
  fail "probe.mjs is not probe.js with its export line alone changed:
$changed"
if ! grep -q "^import makeApi from './probe.mjs';" "$work/unpacked/package/index.mjs" ||
  grep -Eq "^import .* from '\./[^']*\.c?js'" "$work/unpacked/package/index.mjs"; then
  fail "index.mjs imports CommonJS"
fi

# The manifest: what npm, Node, TypeScript and trusted publishing read.
problems=$(node -e '
  const [file, version, homepage] = process.argv.slice(1);
  const m = JSON.parse(require("node:fs").readFileSync(file, "utf8"));
  const problems = [];
  const want = (ok, what) => ok || problems.push(what);
  want(m.name === "notchprobe" && m.version === version, `name and version ${m.name} ${m.version}`);
  want(m.homepage === `${homepage}#readme` && m.repository.url === `git+${homepage}.git` &&
    m.bugs.url === `${homepage}/issues`, "homepage, repository and bugs: the home in CMakeLists.txt");
  want(!("os" in m) && !("cpu" in m), "an os or cpu limit, which fails every install elsewhere");
  want(!m.scripts && !m.dependencies && !m.optionalDependencies, "scripts or dependencies");
  want(m.bin.notchprobe === "cli.js" && m.engines.node, "bin and engines");
  want(m.preferUnplugged === true, "preferUnplugged, without which Yarn leaves the tool in its zip");
  want(m.exports["./package.json"] === "./package.json" && m.exports["./bin/notchprobe"] === "./bin/notchprobe",
    "exports: ./package.json and ./bin/notchprobe, which build scripts resolve");
  const dot = m.exports["."];
  want(JSON.stringify(Object.keys(dot)) === "[\"import\",\"require\"]", "exports: import and require");
  for (const form of ["import", "require"])
    want(Object.keys(dot[form])[0] === "types" && Object.keys(dot[form]).at(-1) === "default", `${form}: types first, default last`);
  console.log(problems.join("; "));
' "$work/unpacked/package/package.json" "$version" "$homepage")
[ -z "$problems" ] || fail "package.json: $problems"

# Refusals: status 2, a reason, and no OUTDIR made. A package.json that names
# another repository than the tree's home is tried in a copy of the files pack.sh
# reads.
mkdir -p "$work/plain-file/bin" "$work/empty" "$work/drifted/doc"
printf 'x\n' >"$work/plain-file/bin/notchprobe"
cp "$source_dir"/{CMakeLists.txt,CHANGELOG.md} "$work/drifted/"
cp "$source_dir/doc/notchprobe.1" "$work/drifted/doc/"
cp -R "$source_dir/packaging" "$work/drifted/"
sed "s|git+$homepage.git|git+https://github.com/someone-else/notchprobe.git|" \
  "$source_dir/packaging/npm/package.json" >"$work/drifted/packaging/npm/package.json"
#   why|pack.sh|STAGE|what it says
while IFS='|' read -r why script tree says; do
  status=0
  PATH=$macos_path bash "$script" "$tree" "$work/refused" >"$work/said" 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$why: status $status, not 2"
  grep -qF "$says" "$work/said" || fail "$why: no '$says' in: $(cat "$work/said")"
  [ ! -e "$work/refused" ] || fail "$why: wrote $(ls -A "$work/refused")"
done <<CASES
a tree without the tool|$source_dir/packaging/npm/pack.sh|$work/empty|holds no executable bin/notchprobe
a tool that is not executable|$source_dir/packaging/npm/pack.sh|$work/plain-file|holds no executable bin/notchprobe
a repository that is not the home|$work/drifted/packaging/npm/pack.sh|$stage|the repository in package.json is git+https://github.com/someone-else/notchprobe.git
CASES

# Installed offline, as a user's project installs it, then the API and the command.
project=$work/project
mkdir -p "$project"
echo '{ "name": "made-up-app", "version": "1.0.0", "private": true }' >"$project/package.json"
(cd "$project" && npm install --offline --no-audit --no-fund --ignore-scripts --loglevel=error "$work/out/$tarball") \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: npm could not install the tarball offline"; exit 1; }
bundlers=
if [ -n "$tools_prefix" ]; then
  bundlers=$tools_prefix
  tsc=$tools_prefix/node_modules/typescript/bin/tsc
  attw=$tools_prefix/node_modules/@arethetypeswrong/cli/dist/index.js
  tools=(typescript@5.9.3 esbuild@0.28.2 webpack@5.113.0 rollup@4.71.1 @rollup/plugin-node-resolve@16.1.0
    @rollup/plugin-commonjs@29.1.2 @arethetypeswrong/cli@0.18.5)
  # shellcheck disable=SC2016 # JavaScript, with its own template strings
  if ! node -e 'const [dir, ...tools] = process.argv.slice(1);
        for (const t of tools) { const at = t.lastIndexOf("@");
          if (require(`${dir}/node_modules/${t.slice(0, at)}/package.json`).version !== t.slice(at + 1)) process.exit(1); }' \
      "$tools_prefix" "${tools[@]}" 2>/dev/null &&
    ! npm install --silent --no-save --no-audit --no-fund --prefix "$tools_prefix" "${tools[@]}"; then
    echo "FAIL: could not download ${tools[*]} from npm; bundles and types are not checked"
    exit 1
  fi
fi
NOTCHPROBE_PROJECT=$project NOTCHPROBE_BUNDLERS=$bundlers node --test "$here/package.test.mjs" >"$work/test.log" 2>&1 ||
  { cat "$work/test.log"; fail "the API or the command"; }
grep -E '^# (pass|fail) ' "$work/test.log" || true
bash "$here/expect-npm-package.sh" "$work/out/$tarball" >"$work/expect.log" 2>&1 ||
  { cat "$work/expect.log"; fail "expect-npm-package.sh"; }

if [ -n "$tools_prefix" ]; then
  cp "$here"/types/* "$project/"
  # Each use compiles; a figure taken for a string, or a misspelt option, must not.
  (cd "$project" && node "$tsc" --strict --exactOptionalPropertyTypes --noEmit --module node16 --moduleResolution node16 --target es2022 \
    uses-import.mts uses-require.cts) >"$work/tsc.log" 2>&1 ||
    { cat "$work/tsc.log"; fail "the types"; }
  # Are the types wrong, for every resolution TypeScript has. NOTE: the tool's own
  # entry is a Mach-O, exported for build scripts to copy, with no types to find.
  (cd "$work/out" && node "$attw" "$tarball" --format ascii --exclude-entrypoints ./bin/notchprobe) >"$work/attw.log" 2>&1 ||
    { cat "$work/attw.log"; fail "attw"; }
fi

finish "npm package: packed twice alike, installed offline, the API and command held to every case${tools_prefix:+, bundled by esbuild, webpack and Rollup, the types compiled strict and passed by attw}"

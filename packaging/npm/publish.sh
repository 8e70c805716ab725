#!/usr/bin/env bash
# Stages a release's own npm tarball, as it is, on the registry npm is set to use,
# for an owner to approve:
#   packaging/npm/publish.sh RELEASE_DIR VERSION HOW [--provenance]
# RELEASE_DIR holds notchprobe-VERSION.tgz and the SHA256SUMS that lists it; the
# tarball must match its line there. HOW is how the owner lets CI stage:
#   trusted  npm's trusted publishing (OIDC): no token;
#   token    the granular access token in NPM_TOKEN, which the first release needs;
#   none     neither is set up: nothing is staged, and it says so.
# It never publishes directly: `npm stage publish` (npm 11.15.0 or later) uploads a
# version that installs only once an owner approves it with 2FA. Taken up again, a
# version npm has with these bytes, or (with a token, which can list stages) a stage
# of these bytes already waiting, is a success; other bytes are a failure. What it
# did is said on standard output, and appended to GITHUB_STEP_SUMMARY where set.
set -euo pipefail
usage() {
  echo "usage: $0 RELEASE_DIR VERSION trusted|token|none [--provenance]" >&2
  exit 2
}
[ $# -eq 3 ] || [ $# -eq 4 ] || usage
dir=$1 version=$2 how=$3 provenance=${4:-}
case $how in trusted | token | none) ;; *) usage ;; esac
case $provenance in '' | --provenance) ;; *) usage ;; esac
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "publish.sh: not a version: $version" >&2; exit 2; }
name=notchprobe-$version.tgz
# NOTE: npm reads a path that does not start with ./, ../, ~/ or / as a git host's
# user/repo shorthand (release/x.tgz is GitHub's "release" user), so it gets an
# absolute one.
[ -f "$dir/$name" ] || { echo "publish.sh: $dir holds no $name" >&2; exit 2; }
tarball=$(cd "$dir" && pwd)/$name

# Prints what this run did, for the log and the run's summary.
say() {
  echo "$*"
  [ -z "${GITHUB_STEP_SUMMARY:-}" ] || echo "$*" >>"$GITHUB_STEP_SUMMARY"
}
fail() {
  echo "publish.sh: $*" >&2
  exit 1
}

# The tarball's SHA-256 in hex, its SHA-1 in hex (a stage's shasum) and its npm
# integrity (sha512- and the SHA-512 in base64), by node, which comes with npm.
# shellcheck disable=SC2016 # JavaScript, with its own template strings
read -r sha256 sha1 integrity < <(node -e '
  const { createHash } = require("node:crypto");
  const bytes = require("node:fs").readFileSync(process.argv[1]);
  const digest = (kind, form) => createHash(kind).update(bytes).digest(form);
  console.log(digest("sha256", "hex"), digest("sha1", "hex"), `sha512-${digest("sha512", "base64")}`);
' "$tarball")
listed=$(awk -v name="$name" '$2 == name || $2 == "*" name { print $1 }' "$dir/SHA256SUMS" 2>/dev/null || true)
[ "$listed" = "$sha256" ] ||
  fail "$name is not the file SHA256SUMS lists (listed: ${listed:-nothing}; the file: $sha256)"

if [ "$how" = none ]; then
  say "Neither the NPM_TRUSTED_PUBLISHING variable nor the NPM_TOKEN secret is set: notchprobe $version was not staged on npm. See doc/releasing.md."
  exit 0
fi

npm_version=$(npm --version 2>/dev/null) || fail "npm does not run"
IFS=. read -r major minor _ <<<"$npm_version"
((major > 11 || (major == 11 && minor >= 15))) ||
  fail "npm $npm_version has no npm stage publish; npm 11.15.0 or later has (npm install --global npm@11)"

# NOTE: npmrc is written ${npmrc[@]+"${npmrc[@]}"}, since macOS's
# bash 3.2 calls "${a[@]}" of an empty one unbound.
npmrc=()
if [ "$how" = token ]; then
  [ -n "${NPM_TOKEN:-}" ] || { echo "publish.sh: token asked for, but NPM_TOKEN is empty" >&2; exit 2; }
  # The auth line is keyed by the registry npm will stage to, less its scheme.
  registry=$(npm config get registry)
  [[ $registry =~ ^https?://[^[:space:]]+$ ]] || fail "npm's registry is not a URL: $registry"
  registry=${registry%/}/
  # NOTE: the token stays in the environment; the file names the variable, which
  # npm expands when it reads it. --userconfig replaces the user's file, so the
  # registry is written too.
  userconfig=$(mktemp)
  trap 'rm -f "$userconfig"' EXIT
  # shellcheck disable=SC2016 # npm expands it, not the shell
  printf 'registry=%s\n//%s:_authToken=${NPM_TOKEN}\n' "$registry" "${registry#*://}" >"$userconfig"
  npmrc=(--userconfig "$userconfig")
fi

# Says that stage ID holds these bytes and how an owner lets it out, or drops it.
approve_or_reject() {
  say "notchprobe $version is staged on npm as stage $1$2, the release's bytes (SHA-1 $sha1). It installs only once an owner approves it with 2FA: \`npm stage approve $1\`, or the package's Staged Packages tab on npmjs.com. To drop it instead: \`npm stage reject $1\`."
}

if published=$(npm view "notchprobe@$version" dist.integrity ${npmrc[@]+"${npmrc[@]}"} 2>/dev/null) && [ -n "$published" ]; then
  [ "$published" = "$integrity" ] ||
    fail "npm has notchprobe $version with other bytes ($published), not $name ($integrity)"
  say "npm has notchprobe $version already, with these bytes."
  exit 0
fi

# A stage of this version already waiting: the same bytes are this job taken up
# again; other bytes hold the version, and only an owner may drop them.
listed_stages=0
if [ "$how" = token ]; then
  if stages=$(npm stage list notchprobe --json ${npmrc[@]+"${npmrc[@]}"} 2>/dev/null); then
    listed_stages=1
    waiting=$(node -e '
      const [text, version] = process.argv.slice(1);
      const items = JSON.parse(text || "[]");
      const found = (Array.isArray(items) ? items : []).find((item) => item && item.version === version);
      if (found) console.log(String(found.id).replace(/[^\w.-]/g, "?"), String(found.shasum).replace(/[^\w]/g, "?"));
    ' "$stages" "$version") || waiting=
    if [ -n "$waiting" ]; then
      read -r stage_id stage_sha1 <<<"$waiting"
      [ "$stage_sha1" = "$sha1" ] ||
        fail "npm holds stage $stage_id of notchprobe $version with other bytes (SHA-1 $stage_sha1, not $sha1): an owner rejects it (npm stage reject $stage_id) once they know where it came from, then runs this job again"
      approve_or_reject "$stage_id" ", made by an earlier run,"
      exit 0
    fi
  else
    # NOTE: npm's trusted-publishing page says that listing stages takes
    # interactive authentication, so a token may be refused here.
    echo "publish.sh: npm could not list the stages of notchprobe (a first release has none, and a token may not list them); staging" >&2
  fi
fi

flags=(--access public --json ${provenance:+"$provenance"} ${npmrc[@]+"${npmrc[@]}"})
said=$(mktemp)
if ! staged=$(npm stage publish "$tarball" "${flags[@]}" 2>"$said"); then
  cat "$said" >&2
  taken="a stage of notchprobe $version may already wait, which this run cannot list: an owner finds it on the package's Staged Packages tab on npmjs.com (or with npm stage list notchprobe, signed in), approves it (npm stage approve ID) if its shasum is $sha1, the release's, or else rejects it (npm stage reject ID) and runs this job again. See doc/releasing.md."
  if [ "$how" = trusted ] && grep -q 'E403\|OIDC permission denied' "$said"; then
    # shellcheck source=packaging/lib.sh
    repo=$(source "$(dirname "$0")/../lib.sh" && tree_home "$(dirname "$0")/../..") || repo=
    repo=${repo#https://github.com/}
    echo "publish.sh: npm refused the upload through OIDC: the trusted publisher answered, but does not allow npm stage publish. In the package's settings on npmjs.com, under Trusted Publisher, allow npm stage publish for the workflow release.yml (or run npm trust github notchprobe --repo ${repo:-ACCOUNT/REPO} --file release.yml --allow-stage-publish, signed in), then run this job again. See doc/releasing.md." >&2
  elif [ "$how" = trusted ]; then
    echo "publish.sh: npm did not stage it. Where it said ENEEDAUTH, no trusted publisher that allows npm stage publish answered for this workflow. Where it refused the version as taken, $taken" >&2
  elif [ "$listed_stages" = 0 ] && grep -q 'E409\|409 Conflict' "$said"; then
    echo "publish.sh: npm refused the version as taken: $taken" >&2
  else
    echo "publish.sh: npm did not stage it; see what npm said above, and doc/releasing.md" >&2
  fi
  rm -f "$said"
  exit 1
fi
rm -f "$said"
stage_id=$(node -e '
  const found = Object.values(JSON.parse(process.argv[1] || "{}")).find((entry) => entry && entry.stageId);
  console.log(found ? String(found.stageId).replace(/[^\w.-]/g, "?") : "");
' "$staged" 2>/dev/null) || stage_id=
if [ -z "$stage_id" ]; then
  say "notchprobe $version is staged on npm, but npm gave no stage id: an owner finds it on the package's Staged Packages tab, or with \`npm stage list notchprobe\`, and approves it there."
  exit 0
fi
approve_or_reject "$stage_id" ""

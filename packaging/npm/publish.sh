#!/usr/bin/env bash
# Publishes a release's own npm tarball, as it is, to the registry npm is set to use:
#   packaging/npm/publish.sh RELEASE_DIR VERSION HOW [--provenance]
# RELEASE_DIR holds notchprobe-VERSION.tgz and the SHA256SUMS that lists it; the
# tarball must match its line there. HOW is how the owner lets CI publish:
#   trusted  npm's trusted publishing (OIDC): no token; npm 11.5.1 or later;
#   token    the granular access token in NPM_TOKEN, which the first publish needs;
#   none     neither is set up: nothing is published, and it says so.
# A version already on the registry is never published again: the same bytes there
# are a success (a run taken up again), other bytes a failure. What it did is said
# in one line on standard output, and appended to GITHUB_STEP_SUMMARY where set.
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

# Prints what this stop did, for the log and the run's summary.
say() {
  echo "$*"
  [ -z "${GITHUB_STEP_SUMMARY:-}" ] || echo "$*" >>"$GITHUB_STEP_SUMMARY"
}

# The tarball's SHA-256 in hex and its npm integrity (sha512- and the SHA-512 in
# base64), by node, which comes with npm.
# shellcheck disable=SC2016 # JavaScript, with its own template strings
read -r sha256 integrity < <(node -e '
  const { createHash } = require("node:crypto");
  const bytes = require("node:fs").readFileSync(process.argv[1]);
  const digest = (kind, form) => createHash(kind).update(bytes).digest(form);
  console.log(digest("sha256", "hex"), `sha512-${digest("sha512", "base64")}`);
' "$tarball")
listed=$(awk -v name="$name" '$2 == name || $2 == "*" name { print $1 }' "$dir/SHA256SUMS" 2>/dev/null || true)
if [ "$listed" != "$sha256" ]; then
  echo "publish.sh: $name is not the file SHA256SUMS lists (listed: ${listed:-nothing}; the file: $sha256)" >&2
  exit 1
fi

if [ "$how" = none ]; then
  say "Neither the NPM_TRUSTED_PUBLISHING variable nor the NPM_TOKEN secret is set: notchprobe $version was not published to npm. See CONTRIBUTING.md, Releasing."
  exit 0
fi
if published=$(npm view "notchprobe@$version" dist.integrity 2>/dev/null) && [ -n "$published" ]; then
  if [ "$published" != "$integrity" ]; then
    echo "publish.sh: npm has notchprobe $version with other bytes ($published), not $name ($integrity)" >&2
    exit 1
  fi
  say "npm has notchprobe $version already, with these bytes."
  exit 0
fi

flags=(--access public ${provenance:+"$provenance"})
if [ "$how" = token ]; then
  [ -n "${NPM_TOKEN:-}" ] || { echo "publish.sh: token asked for, but NPM_TOKEN is empty" >&2; exit 2; }
  # The auth line is keyed by the registry npm will publish to, less its scheme.
  registry=$(npm config get registry)
  [[ $registry =~ ^https?://[^[:space:]]+$ ]] || { echo "publish.sh: npm's registry is not a URL: $registry" >&2; exit 1; }
  registry=${registry%/}/
  # NOTE: the token stays in the environment; the file names the variable, which
  # npm expands when it reads it.
  userconfig=$(mktemp)
  trap 'rm -f "$userconfig"' EXIT
  # shellcheck disable=SC2016 # npm expands it, not the shell
  printf 'registry=%s\n//%s:_authToken=${NPM_TOKEN}\n' "$registry" "${registry#*://}" >"$userconfig"
  npm publish "$tarball" "${flags[@]}" --userconfig "$userconfig"
elif ! npm publish "$tarball" "${flags[@]}"; then
  echo "publish.sh: where npm said ENEEDAUTH, no trusted publisher answered for this workflow: see CONTRIBUTING.md, Releasing" >&2
  exit 1
fi
say "notchprobe $version is published on npm."

// publish.sh against a small npm registry on loopback that takes staged versions
// only, with GitHub's id-token service beside it for trusted publishing: what it
// stages, when it stages nothing, and what it refuses.
//   [NOTCHPROBE_NPM_BIN=DIR] node --test tests/packaging/npm/publish.test.mjs
// It needs node, and an npm that has `npm stage` on PATH or in DIR; it reaches no
// other host.
import assert from 'node:assert/strict';
import childProcess from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const script = fileURLToPath(new URL('../../../packaging/npm/publish.sh', import.meta.url));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'notchprobe-publish-'));
const version = '9.8.7';
const name = `notchprobe-${version}.tgz`;
const TOKEN = 'made-up-token';
const GITHUB_REQUEST_TOKEN = 'made-up-github-request-token';
const EXCHANGED = 'made-up-short-lived-token';
const sha1 = (bytes) => createHash('sha1').update(bytes).digest('hex');

// GitHub's id token for this workflow: a JWT of a private repository, so that npm
// asks for no provenance, which would reach Sigstore.
const payload = { repository: 'made-up/notchprobe', repository_visibility: 'private', workflow_ref: 'release.yml' };
const idToken = ['{"alg":"none"}', JSON.stringify(payload)].map((part) => Buffer.from(part).toString('base64url')).join('.') + '.x';

// The registry as npm's answers it, from 2027: a direct upload is refused, a
// version is staged and waits for an owner's approval; stages are listed for a
// token, never for trusted publishing's short-lived one. It records every request.
// A trusted publisher may not allow staging (stagingAllowed false), and a token
// may not list stages (listable false), as npm's own pages say can happen.
const registry = {
  published: new Map(), stages: [], trusted: false, stagingAllowed: true, listable: true, requests: [], uploads: [],
};
function approve(stageId) {
  const index = registry.stages.findIndex(({ id }) => id === stageId);
  const [stage] = registry.stages.splice(index, 1);
  registry.published.set(stage.version, stage.manifest);
}
const server = http.createServer((request, response) => {
  const chunks = [];
  request.on('data', (chunk) => chunks.push(chunk));
  request.on('end', () => {
    const { pathname, searchParams } = new URL(request.url, 'http://registry');
    const auth = request.headers.authorization;
    registry.requests.push({ method: request.method, pathname, auth });
    const answer = (status, body) => {
      response.writeHead(status, { 'content-type': 'application/json' });
      response.end(JSON.stringify(body));
    };
    const route = `${request.method} ${pathname}`;
    if (route === 'GET /_github/idtoken') {
      if (auth !== `Bearer ${GITHUB_REQUEST_TOKEN}` || searchParams.get('audience') !== 'npm:127.0.0.1') {
        return answer(403, { message: 'bad id-token request' });
      }
      return answer(200, { value: idToken });
    }
    if (route === 'POST /-/npm/v1/oidc/token/exchange/package/notchprobe') {
      if (auth !== `Bearer ${idToken}` || !registry.trusted) return answer(404, { message: 'no trusted publisher' });
      return answer(201, { token: EXCHANGED });
    }
    if (route === 'GET /notchprobe') {
      if (registry.published.size === 0) return answer(404, { error: 'not found' });
      return answer(200, { name: 'notchprobe', versions: Object.fromEntries(registry.published) });
    }
    if (route === 'PUT /notchprobe') return answer(403, { error: 'E_STAGE_REQUIRED: publish by npm stage publish' });
    if (route === 'POST /-/stage/package/notchprobe') {
      if (auth !== `Bearer ${TOKEN}` && auth !== `Bearer ${EXCHANGED}`) return answer(401, { error: 'unauthorized' });
      if (auth === `Bearer ${EXCHANGED}` && !registry.stagingAllowed) {
        return answer(403, { error: 'OIDC permission denied for this action' });
      }
      const body = JSON.parse(Buffer.concat(chunks).toString('utf8'));
      const [[staged, manifest]] = Object.entries(body.versions);
      if (registry.published.has(staged) || registry.stages.some((stage) => stage.version === staged)) {
        return answer(409, { error: `notchprobe@${staged} is already staged or published` });
      }
      const bytes = Buffer.from(Object.values(body._attachments)[0].data, 'base64');
      const id = `stage-${registry.uploads.push(bytes)}`;
      registry.stages.push({ id, version: staged, tag: 'latest', shasum: sha1(bytes), manifest });
      return answer(200, { stageId: id });
    }
    if (route === 'GET /-/stage') {
      if (auth !== `Bearer ${TOKEN}` || !registry.listable) return answer(403, { error: 'forbidden' });
      const items = registry.stages.filter((stage) => stage.version && stage.id)
        .map(({ id, version: staged, tag, shasum }) => ({ id, package: 'notchprobe', version: staged, tag, shasum }));
      return answer(200, { items, total: items.length });
    }
    return answer(404, { error: 'not found' });
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
test.after(() => server.close());

// Packs a made-up notchprobe VERSION whose README says TEXT into a release folder
// DIR, with its SHA256SUMS line (or SUM in its place); returns the tarball's bytes.
function release(dir, text, sum) {
  const source = path.join(work, `${dir}-source`);
  fs.mkdirSync(source, { recursive: true });
  fs.writeFileSync(path.join(source, 'package.json'), JSON.stringify({ name: 'notchprobe', version }));
  fs.writeFileSync(path.join(source, 'README.md'), text);
  fs.mkdirSync(path.join(work, dir), { recursive: true });
  childProcess.execFileSync('npm', ['pack', '--silent', '--pack-destination', path.join(work, dir)],
    { cwd: source, env: npmEnv(), stdio: 'ignore' });
  const bytes = fs.readFileSync(path.join(work, dir, name));
  const listed = sum ?? createHash('sha256').update(bytes).digest('hex');
  fs.writeFileSync(path.join(work, dir, 'SHA256SUMS'), `${'0'.repeat(64)}  notchprobe-other.tar.gz\n${listed}  ${name}\n`);
  return bytes;
}

// The environment npm runs in here: the npm that has stage first on PATH, the
// loopback registry, a home and cache of its own, and EXTRA.
function npmEnv(extra = {}) {
  fs.mkdirSync(path.join(work, 'home'), { recursive: true });
  const bin = process.env.NOTCHPROBE_NPM_BIN;
  return {
    PATH: bin ? `${bin}${path.delimiter}${process.env.PATH}` : process.env.PATH,
    HOME: path.join(work, 'home'), npm_config_registry: url, npm_config_cache: path.join(work, 'cache'),
    npm_config_update_notifier: 'false', ...extra,
  };
}
// A GitHub Actions job with id-token: write, as the npm job runs.
const inActions = {
  GITHUB_ACTIONS: 'true', ACTIONS_ID_TOKEN_REQUEST_URL: `${url}_github/idtoken?api-version=2.0`,
  ACTIONS_ID_TOKEN_REQUEST_TOKEN: GITHUB_REQUEST_TOKEN,
};

// Runs publish.sh with ARGS from the work folder, as the job runs it from the
// checkout, in the environment EXTRA adds to; returns { status, stdout, stderr,
// summary }.
async function publish(args, extra = {}) {
  const summary = path.join(work, 'summary.md');
  fs.rmSync(summary, { force: true });
  const env = npmEnv({ NPM_TOKEN: TOKEN, GITHUB_STEP_SUMMARY: summary, ...extra });
  let run;
  try {
    run = { status: 0, ...await promisify(childProcess.execFile)('bash', [script, ...args], { cwd: work, env }) };
  } catch (error) {
    run = { status: error.code, stdout: error.stdout, stderr: error.stderr };
  }
  return { ...run, summary: fs.existsSync(summary) ? fs.readFileSync(summary, 'utf8') : '' };
}

// Empties the registry; TRUSTED says whether a trusted publisher is set up, and
// SETTINGS may say that it does not allow staging, or that tokens cannot list.
function reset(trusted, settings = {}) {
  Object.assign(registry, {
    published: new Map(), stages: [], trusted, stagingAllowed: true, listable: true, requests: [], uploads: [], ...settings,
  });
}

const ours = release('release', 'ours\n');
release('other', 'other bytes under the same version\n');
release('tampered', 'ours\n', 'f'.repeat(64));
const stagedLine = (id, earlier) => `notchprobe ${version} is staged on npm as stage ${id}${earlier ? ', made by an earlier run,' : ''}, ` +
  `the release's bytes (SHA-1 ${sha1(ours)}). It installs only once an owner approves it with 2FA: \`npm stage approve ${id}\`, ` +
  `or the package's Staged Packages tab on npmjs.com. To drop it instead: \`npm stage reject ${id}\`.\n`;

test('with a token it stages the release tarball\'s own bytes once, then finds the stage, then the version', async () => {
  reset(false);
  const first = await publish(['release', version, 'token']);
  assert.equal(first.status, 0, first.stderr);
  assert.equal(first.summary, stagedLine('stage-1', false));
  assert.equal(registry.uploads.length, 1);
  assert.ok(registry.uploads[0].equals(ours), 'the upload is not the release tarball');
  assert.ok(!registry.requests.some(({ method }) => method === 'PUT'), 'it tried a direct publish');
  assert.ok(registry.requests.filter(({ method }) => method === 'POST').every(({ auth }) => auth === `Bearer ${TOKEN}`));
  assert.ok(!first.stdout.includes(TOKEN) && !first.stderr.includes(TOKEN), 'the token was shown');

  //   folder | how | status | said | why
  const waiting = [
    ['release', 'token', 0, stagedLine('stage-1', true), 'a run taken up again finds its stage'],
    ['other', 'token', 1, /holds stage stage-1 of notchprobe 9\.8\.7 with other bytes[\s\S]*npm stage reject stage-1/,
      'other bytes never stage over a waiting stage'],
  ];
  const approved = [
    ['release', 'token', 0, 'npm has notchprobe 9.8.7 already, with these bytes.\n', 'approved since: done'],
    ['release', 'trusted', 0, 'npm has notchprobe 9.8.7 already, with these bytes.\n', 'the same, by trusted publishing'],
    ['other', 'token', 1, /npm has notchprobe 9\.8\.7 with other bytes/, 'never staged again over other bytes'],
  ];
  for (const [cases, before] of [[waiting, () => {}], [approved, () => approve('stage-1')]]) {
    before();
    for (const [dir, how, status, said, why] of cases) {
      const run = await publish([dir, version, how], inActions);
      assert.equal(run.status, status, `${why}: ${run.stderr}`);
      if (typeof said === 'string') assert.equal(run.summary, said, why);
      else assert.match(run.stderr, said, why);
      assert.equal(registry.uploads.length, 1, `${why}: uploaded again`);
    }
  }
});

test('through trusted publishing it stages by OIDC, never with the token, and says what to look at when taken', async () => {
  reset(true);
  const first = await publish(['release', version, 'trusted'], inActions);
  assert.equal(first.status, 0, first.stderr);
  assert.equal(first.summary, stagedLine('stage-1', false));
  assert.ok(registry.uploads[0].equals(ours), 'the upload is not the release tarball');
  const asked = registry.requests.map(({ method, pathname }) => `${method} ${pathname}`);
  assert.ok(asked.includes('GET /_github/idtoken') && asked.includes('POST /-/npm/v1/oidc/token/exchange/package/notchprobe'), asked.join());
  const staging = registry.requests.find(({ pathname }) => pathname === '/-/stage/package/notchprobe');
  assert.equal(staging.auth, `Bearer ${EXCHANGED}`);
  assert.ok(registry.requests.every(({ auth }) => auth !== `Bearer ${TOKEN}`), 'the token reached the registry');

  const again = await publish(['release', version, 'trusted'], inActions);
  assert.equal(again.status, 1, 'a version taken cannot be staged again');
  assert.match(again.stderr, new RegExp(`refused the version as taken[\\s\\S]*Staged Packages tab[\\s\\S]*${sha1(ours)}`));
  assert.equal(registry.uploads.length, 1);

  reset(false);
  const untrusted = await publish(['release', version, 'trusted'], inActions);
  assert.equal(untrusted.status, 1);
  assert.match(untrusted.stderr, /ENEEDAUTH[\s\S]*no trusted publisher that allows npm stage publish answered/);
  assert.equal(registry.uploads.length, 0);
  assert.ok(registry.requests.every(({ auth }) => auth !== `Bearer ${TOKEN}`), 'the token reached the registry');

  // A trusted publisher that allows npm publish alone: the exchange works, the upload is refused.
  reset(true, { stagingAllowed: false });
  const unallowed = await publish(['release', version, 'trusted'], inActions);
  assert.equal(unallowed.status, 1);
  assert.match(unallowed.stderr, /E403[\s\S]*does not allow npm stage publish[\s\S]*--allow-stage-publish/);
  assert.doesNotMatch(unallowed.stderr, /ENEEDAUTH/);
  assert.equal(registry.uploads.length, 0);
});

test('with a token that cannot list stages, a version taken says that a stage may wait', async () => {
  reset(false, { listable: false });
  const first = await publish(['release', version, 'token']);
  assert.equal(first.status, 0, first.stderr);
  assert.match(first.stderr, /could not list the stages/);
  const again = await publish(['release', version, 'token']);
  assert.equal(again.status, 1);
  assert.match(again.stderr, new RegExp(`E409[\\s\\S]*refused the version as taken: a stage of notchprobe ${version} may already wait` +
    `[\\s\\S]*Staged Packages tab[\\s\\S]*npm stage approve ID[\\s\\S]*${sha1(ours)}[\\s\\S]*npm stage reject ID`));
  assert.equal(registry.uploads.length, 1);
});

test('it refuses, staging nothing, or stages nothing where it is not set up', async () => {
  reset(false);
  const oldNpm = path.join(work, 'old-npm');
  fs.mkdirSync(oldNpm, { recursive: true });
  fs.writeFileSync(path.join(oldNpm, 'npm'), '#!/bin/sh\n[ "$1" = --version ] && echo 10.9.8 && exit 0\nexit 1\n', { mode: 0o755 });
  const behindOldNpm = { PATH: `${oldNpm}${path.delimiter}${npmEnv().PATH}` };
  //   arguments | environment | status | said | why
  const cases = [
    [['release', version, 'none'], {}, 0, /Neither the NPM_TRUSTED_PUBLISHING variable nor the NPM_TOKEN secret is set/, 'nothing set up'],
    [['tampered', version, 'token'], {}, 1, /is not the file SHA256SUMS lists/, 'bytes other than those released'],
    [['release', '9.8.6', 'token'], {}, 2, /holds no notchprobe-9\.8\.6\.tgz/, 'another version'],
    [['release', version, 'password'], {}, 2, /usage/, 'an unknown way to publish'],
    [['release', '9.8.7; rm -rf ~', 'token'], {}, 2, /not a version/, 'a version that is not one'],
    [['release', version, 'token'], { NPM_TOKEN: '' }, 2, /NPM_TOKEN is empty/, 'a token asked for and not given'],
    [['release', version, 'token'], behindOldNpm, 1, /npm 10\.9\.8 has no npm stage publish/, 'the runners\' own npm'],
  ];
  for (const [args, env, status, said, why] of cases) {
    const run = await publish(args, env);
    assert.equal(run.status, status, `${why}: ${run.stderr}`);
    assert.match(run.stdout + run.stderr, said, why);
    assert.equal(registry.requests.length, 0, `${why}: asked the registry`);
  }
});

// publish.sh against a small npm registry on loopback: what it uploads, when it
// uploads nothing, and what it refuses.
//   node --test tests/npm/publish.test.mjs
// It needs node and npm on PATH, and reaches no other host.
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

const script = fileURLToPath(new URL('../../packaging/npm/publish.sh', import.meta.url));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'notchprobe-publish-'));
const version = '9.8.7';
const name = `notchprobe-${version}.tgz`;

// A registry that keeps what is published in memory, as the npm registry answers
// npm view and npm publish; it records every request.
const registry = { packument: null, requests: [], uploads: [] };
const server = http.createServer((request, response) => {
  const chunks = [];
  request.on('data', (chunk) => chunks.push(chunk));
  request.on('end', () => {
    registry.requests.push({ method: request.method, url: request.url, authorization: request.headers.authorization });
    const answer = (status, body) => {
      response.writeHead(status, { 'content-type': 'application/json' });
      response.end(JSON.stringify(body));
    };
    if (request.url !== '/notchprobe') return answer(404, { error: 'not found' });
    if (request.method === 'GET') return registry.packument ? answer(200, registry.packument) : answer(404, { error: 'not found' });
    if (request.method !== 'PUT') return answer(405, { error: 'method not allowed' });
    if (request.headers.authorization !== 'Bearer made-up-token') return answer(401, { error: 'unauthorized' });
    const body = JSON.parse(Buffer.concat(chunks).toString('utf8'));
    const [attachment] = Object.values(body._attachments);
    registry.uploads.push(Buffer.from(attachment.data, 'base64'));
    registry.packument = { name: 'notchprobe', 'dist-tags': body['dist-tags'], versions: body.versions };
    return answer(200, { ok: true });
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

// The environment npm runs in here: the loopback registry, and a home and cache
// of its own.
function npmEnv(extra = {}) {
  fs.mkdirSync(path.join(work, 'home'), { recursive: true });
  return {
    PATH: process.env.PATH, HOME: path.join(work, 'home'), npm_config_registry: url,
    npm_config_cache: path.join(work, 'cache'), npm_config_update_notifier: 'false', ...extra,
  };
}

// Runs publish.sh with ARGS from the work folder, as the job runs it from the
// checkout; returns { status, stdout, stderr, summary }.
async function publish(...args) {
  const summary = path.join(work, 'summary.md');
  fs.rmSync(summary, { force: true });
  const env = npmEnv({ NPM_TOKEN: 'made-up-token', GITHUB_STEP_SUMMARY: summary });
  let run;
  try {
    run = { status: 0, ...await promisify(childProcess.execFile)('bash', [script, ...args], { cwd: work, env }) };
  } catch (error) {
    run = { status: error.code, stdout: error.stdout, stderr: error.stderr };
  }
  return { ...run, summary: fs.existsSync(summary) ? fs.readFileSync(summary, 'utf8') : '' };
}

const ours = release('release', 'ours\n');
release('other', 'other bytes under the same version\n');
release('tampered', 'ours\n', 'f'.repeat(64));

test('with a token it uploads the release tarball\'s own bytes once, then finds them', async () => {
  const first = await publish('release', version, 'token');
  assert.equal(first.status, 0, first.stderr);
  assert.equal(first.summary, `notchprobe ${version} is published on npm.\n`);
  assert.equal(registry.uploads.length, 1);
  assert.ok(registry.uploads[0].equals(ours), 'the upload is not the release tarball');
  assert.ok(registry.requests.every(({ url: asked }) => asked === '/notchprobe'), 'a request went elsewhere');
  assert.ok(!first.stdout.includes('made-up-token') && !first.stderr.includes('made-up-token'), 'the token was shown');

  //   folder | how | status | said | why
  const cases = [
    ['release', 'token', 0, /npm has notchprobe 9\.8\.7 already, with these bytes/, 'a run taken up again'],
    ['release', 'trusted', 0, /already, with these bytes/, 'the same, by trusted publishing'],
    ['other', 'token', 1, /npm has notchprobe 9\.8\.7 with other bytes/, 'never published again over other bytes'],
  ];
  for (const [dir, how, status, said, why] of cases) {
    const run = await publish(dir, version, how);
    assert.equal(run.status, status, `${why}: ${run.stderr}`);
    assert.match(run.stdout + run.stderr, said, why);
    assert.equal(registry.uploads.length, 1, `${why}: uploaded again`);
  }
});

test('it refuses, uploading nothing, or publishes nothing where it is not set up', async () => {
  registry.packument = null;
  registry.uploads.length = 0;
  //   arguments | status | said | why
  const cases = [
    [['release', version, 'none'], 0, /Neither the NPM_TRUSTED_PUBLISHING variable nor the NPM_TOKEN secret is set/, 'nothing set up'],
    [['tampered', version, 'token'], 1, /is not the file SHA256SUMS lists/, 'bytes other than those released'],
    [['release', '9.8.6', 'token'], 2, /holds no notchprobe-9\.8\.6\.tgz/, 'another version'],
    [['release', version, 'password'], 2, /usage/, 'an unknown way to publish'],
    [['release', '9.8.7; rm -rf ~', 'token'], 2, /not a version/, 'a version that is not one'],
    [['release', version, 'trusted'], 1, /ENEEDAUTH[\s\S]*no trusted publisher answered/, 'trusted publishing unset: the token is not used'],
  ];
  const before = registry.requests.length;
  for (const [args, status, said, why] of cases) {
    const asked = registry.requests.length;
    const run = await publish(...args);
    assert.equal(run.status, status, `${why}: ${run.stderr}`);
    assert.match(run.stdout + run.stderr, said, why);
    assert.equal(registry.uploads.length, 0, `${why}: uploaded`);
    if (args[2] !== 'trusted') assert.equal(registry.requests.length, asked, `${why}: asked the registry`);
  }
  const sent = registry.requests.slice(before);
  assert.ok(sent.every(({ authorization }) => authorization === undefined), 'a token reached the registry');
});

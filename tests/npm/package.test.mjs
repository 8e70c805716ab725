// The installed package against stand-in tools: both forms of the API, each
// platform's path to the tool, Electron's unpacked copy, and the command.
//   NOTCHPROBE_PROJECT=DIR node --test tests/npm/package.test.mjs
// DIR is a project with the packed package installed in node_modules.
import assert from 'node:assert/strict';
import childProcess from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const project = process.env.NOTCHPROBE_PROJECT;
assert.ok(project, 'NOTCHPROBE_PROJECT names the project the package is installed in');
const installed = path.join(project, 'node_modules', 'notchprobe');
const packagedTool = path.join(installed, 'bin', 'notchprobe');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'notchprobe-npm-'));

// Loads the package as PROJECT_DIR's code would: by name, through require and import.
async function load(projectDir) {
  const viaRequire = createRequire(path.join(projectDir, 'package.json'))('notchprobe');
  const shim = path.join(projectDir, 'import-notchprobe.mjs');
  fs.writeFileSync(shim, "export * from 'notchprobe';\n");
  const viaImport = await import(pathToFileURL(shim).href);
  return { viaRequire, viaImport };
}
const forms = await load(project);
assert.notEqual(forms.viaImport.notchprobe, undefined, 'import gives notchprobe');

// Calls both functions of both entries with OPTIONS; returns four outcomes, each
// { figures } or { error }.
async function callAll(api, options) {
  const outcomes = [];
  for (const entry of [api.viaRequire, api.viaImport]) {
    try {
      outcomes.push({ figures: await entry.notchprobe(options) });
    } catch (error) {
      outcomes.push({ error });
    }
    try {
      outcomes.push({ figures: entry.notchprobeSync(options) });
    } catch (error) {
      outcomes.push({ error });
    }
  }
  return outcomes;
}

// Runs BODY with process.platform reading PLATFORM.
async function onPlatform(platform, body) {
  const real = Object.getOwnPropertyDescriptor(process, 'platform');
  Object.defineProperty(process, 'platform', { ...real, value: platform });
  try {
    return await body();
  } finally {
    Object.defineProperty(process, 'platform', real);
  }
}

// Writes an executable stand-in tool running the shell BODY; returns its path.
let standIns = 0;
function standIn(body, mode = 0o755) {
  const file = path.join(work, `tool ${++standIns}`);
  fs.writeFileSync(file, `#!/bin/sh\n${body}\n`, { mode });
  fs.chmodSync(file, mode);
  return file;
}

const note = "echo '_RegisterApplication(), FAILED TO establish the default connection to the WindowServer, _CGSDefaultConnection() is NULL.' >&2";

test('the tool\'s line gives its figures as numbers, in both forms', async () => {
  //   what the tool writes | figures | why
  const cases = [
    [`printf '{"top":32.0,"notchWidth":185.0}\\n'; ${note}`, { top: 32, notchWidth: 185 }, 'macOS\'s window-server note is not the line'],
    [`printf '{"top":37.5,"notchWidth":200.25}\\n'`, { top: 37.5, notchWidth: 200.25 }, 'fractions'],
    [`printf '{"top":32.0,"notchWidth":-20.0}\\n'`, { top: 32, notchWidth: -20 }, 'a negative width is the tool\'s, not refused'],
    [`printf '{"top":1.0e-7,"notchWidth":1.0e15}\\n'`, { top: 1e-7, notchWidth: 1e15 }, 'the exponent forms'],
    [`printf '{"top":null,"notchWidth":0.0}\\n'`, { top: NaN, notchWidth: 0 }, 'null, the tool\'s not-a-number, is NaN'],
    [`printf '{"top":-0.0,"notchWidth":99.80000000000001}\\n'`, { top: -0, notchWidth: 99.80000000000001 }, 'negative zero and every digit kept'],
  ];
  for (const [body, expected, why] of cases) {
    const binary = standIn(body);
    for (const outcome of await callAll(forms, { binary })) {
      assert.equal(outcome.error, undefined, `${why}: ${outcome.error}`);
      assert.deepEqual(outcome.figures, expected, why);
      assert.deepEqual(Object.keys(outcome.figures), ['top', 'notchWidth'], why);
    }
  }
});

test('anything but the tool\'s line is an Error naming the file, in both forms', async () => {
  //   the tool, or a path | timeout | message | why
  const cases = [
    [standIn('exit 0'), undefined, /printed nothing/, 'no output'],
    [standIn('echo hello'), undefined, /printed "hello\\n", not its line/, 'garbage'],
    [standIn(`printf '{"top":32.0,"notchWidth":185.0}'`), undefined, /not its line/, 'no line feed'],
    [standIn(`printf '{"top":32.0,"notchWidth":185.0}\\n\\n'`), undefined, /not its line/, 'a second line'],
    [standIn(`printf '{"notchWidth":185.0,"top":32.0}\\n'`), undefined, /not its line/, 'the members in another order'],
    [standIn(`printf '{"top":"32","notchWidth":0.0}\\n'`), undefined, /not its line/, 'a figure as a string'],
    [standIn(`printf '{"top":1.0,"notchWidth":2.0,"x":3}\\n'`), undefined, /not its line/, 'a third member'],
    [standIn(`printf '[32.0,185.0]\\n'`), undefined, /not its line/, 'JSON, but no object'],
    [standIn('head -c 100000 /dev/zero | tr "\\0" x'), undefined, /more than its one line/, 'endless output'],
    [standIn(`printf '{"top":0.0,"notchWidth":0.0}\\n'; exit 3`), undefined, /exited with status 3/, 'a failure, whatever it printed'],
    [standIn('kill -SEGV $$'), undefined, /was ended by SIGSEGV/, 'a crash'],
    [standIn('exec sleep 10'), 300, /did not finish within 300 ms/, 'a hang'],
    [path.join(work, 'no such tool'), undefined, /does not exist/, 'a missing file'],
    [standIn(`printf '{"top":0.0,"notchWidth":0.0}\\n'`, 0o644), undefined, /is not executable/, 'a file without the executable bit'],
  ];
  for (const [binary, timeout, message, why] of cases) {
    for (const outcome of await callAll(forms, { binary, timeout })) {
      assert.ok(outcome.error instanceof Error, `${why}: gave ${JSON.stringify(outcome.figures)}`);
      assert.match(outcome.error.message, message, why);
      assert.ok(outcome.error.message.includes(binary), `${why}: ${outcome.error.message} names no file`);
    }
  }
});

test('options it cannot take are a TypeError, before any run', async () => {
  const good = standIn(`printf '{"top":0.0,"notchWidth":0.0}\\n'`);
  for (const options of [{ timeout: 0 }, { timeout: -5 }, { timeout: 1.5 }, { timeout: '100' }, { timeout: NaN },
    { binary: '' }, { binary: 42 }, { binary: good, timeout: Infinity }]) {
    for (const outcome of await callAll(forms, options)) {
      assert.ok(outcome.error instanceof TypeError, `${JSON.stringify(options)} was taken`);
    }
  }
});

test('off macOS, without a binary, the figures are zeros and no process starts', async () => {
  const names = ['execFile', 'execFileSync', 'spawn', 'spawnSync', 'exec', 'execSync'];
  const real = names.map((name) => childProcess[name]);
  for (const name of names) {
    childProcess[name] = () => {
      throw new Error(`${name} was called`);
    };
  }
  try {
    for (const platform of ['linux', 'win32', 'freebsd']) {
      for (const outcome of await onPlatform(platform, () => callAll(forms, undefined))) {
        assert.deepEqual(outcome, { figures: { top: 0, notchWidth: 0 } }, platform);
      }
    }
  } finally {
    names.forEach((name, i) => (childProcess[name] = real[i]));
  }
});

test('on macOS it runs the packaged tool, and gives what the tool printed', async () => {
  const printed = childProcess.execFileSync(packagedTool, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const { top, notchWidth } = JSON.parse(printed);
  for (const outcome of await onPlatform('darwin', () => callAll(forms, undefined))) {
    assert.deepEqual(outcome, { figures: { top, notchWidth } });
  }
});

test('inside an Electron app it runs the copy in app.asar.unpacked where there is one', async () => {
  //   layout | figures | why
  const cases = [
    ['unpacked', { top: 1.5, notchWidth: 2.5 }, 'the unpacked copy runs in place'],
    ['packed only', { top: 7, notchWidth: 8 }, 'without it, the file inside app.asar, as Electron copies it out'],
  ];
  for (const [layout, expected, why] of cases) {
    const resources = path.join(work, layout, 'Contents', 'Resources');
    const app = path.join(resources, 'app.asar');
    fs.cpSync(project, app, { recursive: true, verbatimSymlinks: true });
    fs.writeFileSync(path.join(app, 'node_modules', 'notchprobe', 'bin', 'notchprobe'),
      '#!/bin/sh\nprintf \'{"top":7.0,"notchWidth":8.0}\\n\'\n', { mode: 0o755 });
    if (layout === 'unpacked') {
      const unpacked = path.join(resources, 'app.asar.unpacked', 'node_modules', 'notchprobe', 'bin');
      fs.mkdirSync(unpacked, { recursive: true });
      fs.writeFileSync(path.join(unpacked, 'notchprobe'),
        '#!/bin/sh\nprintf \'{"top":1.5,"notchWidth":2.5}\\n\'\n', { mode: 0o755 });
    }
    const api = await load(app);
    for (const outcome of await onPlatform('darwin', () => callAll(api, undefined))) {
      assert.deepEqual(outcome, { figures: expected }, why);
    }
  }
});

test('the notchprobe command prints the tool\'s line on macOS and its zero line elsewhere', () => {
  const preload = path.join(work, 'platform.cjs');
  fs.writeFileSync(preload, "Object.defineProperty(process, 'platform', { value: process.env.AS_PLATFORM });\n");
  const broken = path.join(work, 'broken');
  fs.cpSync(project, broken, { recursive: true, verbatimSymlinks: true });
  fs.chmodSync(path.join(broken, 'node_modules', 'notchprobe', 'bin', 'notchprobe'), 0o644);
  const printed = childProcess.execFileSync(packagedTool, { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  //   project | platform | status | standard output | standard error | why
  const cases = [
    [project, 'linux', 0, '{"top":0.0,"notchWidth":0.0}\n', '', 'the tool\'s no-display line, with no Mac binary run'],
    [broken, 'win32', 0, '{"top":0.0,"notchWidth":0.0}\n', '', 'the same on Windows, the binary unused'],
    [project, 'darwin', 0, printed, null, 'the tool\'s own bytes'],
    [broken, 'darwin', 1, '', /could not run .*broken.*bin\/notchprobe: it is not executable/, 'a tool it cannot run'],
  ];
  for (const [dir, platform, status, stdout, stderr, why] of cases) {
    const run = childProcess.spawnSync(path.join(dir, 'node_modules', '.bin', 'notchprobe'), ['--ignored'], {
      encoding: 'utf8',
      env: { ...process.env, AS_PLATFORM: platform, NODE_OPTIONS: `--require ${JSON.stringify(preload)}` },
    });
    assert.equal(run.status, status, `${why}: ${run.stderr}`);
    assert.equal(run.stdout, stdout, why);
    if (typeof stderr === 'string') assert.equal(run.stderr, stderr, why);
    else if (stderr) assert.match(run.stderr, stderr, why);
  }
});

// The installed package against stand-in tools: both forms of the API, each
// platform's path to the tool, Electron's unpacked copy and Resources folder,
// bundles, and the command.
//   NOTCHPROBE_PROJECT=DIR [NOTCHPROBE_BUNDLERS=PREFIX] node --test tests/packaging/npm/package.test.mjs
// DIR is a project with the packed package installed in node_modules; PREFIX, a
// folder whose node_modules holds esbuild, webpack, rollup,
// @rollup/plugin-node-resolve and @rollup/plugin-commonjs, to bundle the package
// as apps do.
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
    [`head -c 102400 /dev/zero | tr '\\0' e >&2; printf '{"top":32.0,"notchWidth":185.0}\\n'`, { top: 32, notchWidth: 185 },
      '100 KB on standard error, which must not count against its line'],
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
    [path.join(standIn('exit 0'), 'x'), undefined, /a folder on its path is a file/, 'ENOTDIR, which execFile throws at once'],
  ];
  for (const [binary, timeout, message, why] of cases) {
    for (const outcome of await callAll(forms, { binary, timeout })) {
      assert.ok(outcome.error instanceof Error, `${why}: gave ${JSON.stringify(outcome.figures)}`);
      assert.ok(!(outcome.error instanceof TypeError), `${why}: a TypeError is for options`);
      assert.match(outcome.error.message, message, why);
      assert.ok(outcome.error.message.includes(binary), `${why}: ${outcome.error.message} names no file`);
      assert.equal(outcome.error.file, binary, why);
      assert.ok(outcome.error.cause instanceof Error, `${why}: no cause`);
    }
  }
});

test('options it cannot take are a TypeError, before any run; the bounds are taken', async () => {
  const ran = path.join(work, 'ran');
  const good = standIn(`touch '${ran}'; printf '{"top":0.0,"notchWidth":0.0}\\n'`);
  //   options | why
  const refused = [
    [{ binary: good, timeout: 0 }, 'below 1 ms'],
    [{ binary: good, timeout: -5 }, 'negative'],
    [{ binary: good, timeout: 1.5 }, 'not whole'],
    [{ binary: good, timeout: '100' }, 'a string'],
    [{ binary: good, timeout: NaN }, 'NaN'],
    [{ binary: good, timeout: Infinity }, 'endless'],
    [{ binary: good, timeout: 2 ** 31 }, 'past Node\'s timers, which would fire after 1 ms'],
    [{ binary: '' }, 'an empty path'],
    [{ binary: 42 }, 'a number for a path'],
    [{ binary: good, timeout: null }, 'null, which is not undefined'],
    [good, 'a path for the options, a plausible slip'],
    [42, 'a number'],
    [true, 'a boolean'],
    [[good], 'an array'],
    [() => good, 'a function'],
    [new Map([['binary', good]]), 'a Map'],
    [{ binary: good, timeOut: 1 }, 'timeout misspelt, which would wait 10 s'],
    [{ bin: '/nowhere' }, 'binary shortened, which would run the packaged tool'],
    [{ binary: `${good}\0x` }, 'a NUL in the path, which Node refuses with a plain Error'],
  ];
  for (const [options, why] of refused) {
    for (const outcome of await callAll(forms, options)) {
      assert.ok(outcome.error instanceof TypeError, `${why}: taken, ${outcome.error ?? JSON.stringify(outcome.figures)}`);
    }
  }
  assert.equal(fs.existsSync(ran), false, 'a refused call ran the tool');
  // An option of another name is named, with the one meant and the options there are.
  //   options | the message
  const named = [
    [{ timeOut: 1 }, /there is no option "timeOut" \(did you mean timeout\?\); the options are binary and timeout$/],
    [{ bin: good }, /there is no option "bin" \(did you mean binary\?\)/],
    [{ colour: 'red' }, /there is no option "colour"; the options are binary and timeout$/],
    [{ binary: 'a\0b' }, /the binary option must be a path, not the string "a\\u0000b", which holds a NUL$/],
  ];
  for (const [options, message] of named) {
    for (const outcome of await callAll(forms, options)) assert.match(String(outcome.error?.message), message);
  }
  //   options | why
  const taken = [
    [{ binary: good, timeout: 2 ** 31 - 1 }, 'the longest timeout Node\'s timers hold'],
    [{ binary: good, timeout: undefined }, 'undefined, as exactOptionalPropertyTypes writes no value'],
    [Object.assign(Object.create(null), { binary: good }), 'an object without a prototype'],
  ];
  for (const [options, why] of taken) {
    for (const outcome of await callAll(forms, options)) {
      assert.deepEqual(outcome, { figures: { top: 0, notchWidth: 0 } }, why);
    }
  }
  for (const options of [null, undefined, {}]) {
    for (const outcome of await onPlatform('linux', () => callAll(forms, options))) {
      assert.deepEqual(outcome, { figures: { top: 0, notchWidth: 0 } }, `${options} as no options`);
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

// Returns the figures the packaged tool prints when run directly.
const printedByTool = () => {
  const { top, notchWidth } = JSON.parse(childProcess.execFileSync(packagedTool, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  return { top, notchWidth };
};

test('on macOS it runs the packaged tool, and gives what the tool printed', async () => {
  const figures = printedByTool();
  for (const outcome of await onPlatform('darwin', () => callAll(forms, undefined))) {
    assert.deepEqual(outcome, { figures });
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

// Runs BODY as inside a packaged Electron app whose Resources folder is RESOURCES,
// on macOS.
async function inElectronApp(resources, body) {
  process.resourcesPath = resources;
  try {
    return await onPlatform('darwin', body);
  } finally {
    delete process.resourcesPath;
  }
}

// Lays out a made-up app NAME whose bundled main process lives in
// Contents/Resources/app.asar/.vite/build, as Forge's Vite template packs it, with
// no node_modules; with TOOL, the tool is copied to Contents/Resources/notchprobe,
// as the extra-resource settings copy it. Returns { resources, build }.
function bundledApp(name, tool) {
  const resources = path.join(work, name, 'Contents', 'Resources');
  const build = path.join(resources, 'app.asar', '.vite', 'build');
  fs.mkdirSync(build, { recursive: true });
  if (tool) fs.writeFileSync(path.join(resources, 'notchprobe'), tool, { mode: 0o755 });
  return { resources, build };
}
const resourcesTool = '#!/bin/sh\nprintf \'{"top":3.0,"notchWidth":4.0}\\n\'\n';

test('a bundled main process finds the tool in the app\'s Resources folder, or names every path tried', async () => {
  // A bundle's own folder stands where the package's was: the files are copied
  // there, as a bundler inlines them, with no bin beside them.
  //   app | tool in Resources | why
  const cases = [
    ['With.app', resourcesTool, 'the extra resource, the one setting a bundled app needs'],
    ['Without.app', null, 'no copy anywhere: the error names each path and the binary option'],
  ];
  for (const [name, tool, why] of cases) {
    const { resources, build } = bundledApp(name, tool);
    for (const file of ['index.js', 'index.mjs', 'probe.js', 'probe.mjs']) fs.copyFileSync(path.join(installed, file), path.join(build, file));
    const api = {
      viaRequire: createRequire(path.join(build, 'main.js'))('./index.js'),
      viaImport: await import(pathToFileURL(path.join(build, 'index.mjs')).href),
    };
    for (const outcome of await inElectronApp(resources, () => callAll(api, undefined))) {
      if (tool) {
        assert.deepEqual(outcome, { figures: { top: 3, notchWidth: 4 } }, why);
        continue;
      }
      assert.ok(outcome.error instanceof Error && !(outcome.error instanceof TypeError), `${why}: ${outcome.figures}`);
      const own = path.join(build, 'bin', 'notchprobe');
      for (const tried of [own, own.replace('app.asar', 'app.asar.unpacked'), path.join(resources, 'notchprobe')]) {
        assert.ok(outcome.error.message.includes(tried), `${why}: ${outcome.error.message} does not name ${tried}`);
      }
      assert.match(outcome.error.message, /pass the binary option/, why);
      assert.equal(outcome.error.file, own, why);
      assert.equal(outcome.error.cause?.code, 'ENOENT', why);
    }
  }
});

// Copies the installed package as a build machine's project keeps it, to FOLDER's
// node_modules, with the packaged tool; returns the copy's folder.
function buildMachineCopy(folder) {
  const copy = path.join(work, folder, 'node_modules', 'notchprobe');
  fs.cpSync(installed, copy, { recursive: true });
  return copy;
}
test('a packaged app runs only a tool inside itself; in development, the project\'s copy', async () => {
  // The package stands where a bundler wrote the build machine's path: outside the
  // app, with a tool that would run on the developer's own Mac.
  //   app | tool in Resources | in development | figures, or the error | why
  const cases = [
    ['Packaged.app', resourcesTool, false, { top: 3, notchWidth: 4 }, 'the Resources copy, not the build machine\'s'],
    ['Forgotten.app', null, false, new RegExp('lies outside the app .*Forgotten\\.app, so it is not run, and .*Resources/notchprobe ' +
      'does not exist: carry the tool in the app as an extra resource named notchprobe in Contents/Resources ' +
      '\\(Forge: packagerConfig\\.extraResource: \\["node_modules/notchprobe/bin/notchprobe"\\]; electron-builder: ' +
      'extraResources: \\[\\{ from: "node_modules/notchprobe/bin/notchprobe", to: "notchprobe" \\}\\]\\), or else pass the binary option$'),
      'a forgotten extra resource fails on the developer\'s Mac too, and says how to carry the tool'],
    ['Development.app', null, true, printedByTool(), 'electron . runs the project\'s copy'],
  ];
  for (const [name, tool, defaultApp, expected, why] of cases) {
    const { resources } = bundledApp(name, tool);
    const copy = buildMachineCopy(`${name} project`);
    const api = {
      viaRequire: createRequire(path.join(copy, 'package.json'))('./index.js'),
      viaImport: await import(pathToFileURL(path.join(copy, 'index.mjs')).href),
    };
    process.defaultApp = defaultApp || undefined;
    try {
      for (const outcome of await inElectronApp(resources, () => callAll(api, undefined))) {
        if (expected instanceof RegExp) {
          assert.match(String(outcome.error?.message), expected, why);
          assert.equal(outcome.error.file, path.join(copy, 'bin', 'notchprobe'), why);
        } else {
          assert.deepEqual(outcome, { figures: expected }, why);
        }
      }
    } finally {
      delete process.defaultApp;
    }
  }
});

test('in development every Electron process runs the project\'s copy, as Electron\'s prebuilt app runs them all', async () => {
  // Under electron ., every process's resourcesPath is Electron's own prebuilt
  // app's; only the main process has defaultApp. A bundled process has no bin
  // beside it, and finds the project's copy beside Electron's.
  //   process type | defaultApp | where Electron lies | package folder | why
  const cases = [
    ['browser', true, 'node_modules/electron', 'installed', 'the main process'],
    ['utility', false, 'node_modules/electron', 'installed', 'a utility process, which Electron\'s guide advises for work off the main one'],
    ['renderer', false, 'node_modules/electron', 'installed', 'a preload, or a renderer with Node integration'],
    ['renderer', false, 'node_modules/.pnpm/electron@33.2.0/node_modules/electron', 'installed', 'pnpm\'s layout'],
    ['browser', false, 'node_modules/electron', 'bundled', 'a bundled main process, whose own folder holds no bin'],
  ];
  for (const [type, defaultApp, electron, folder, why] of cases) {
    const developed = path.join(work, `developed ${type} ${folder} ${electron.length}`);
    const copy = buildMachineCopy(path.relative(work, developed));
    fs.writeFileSync(path.join(copy, 'bin', 'notchprobe'), resourcesTool, { mode: 0o755 });
    const resources = path.join(developed, electron, 'dist', 'Electron.app', 'Contents', 'Resources');
    fs.mkdirSync(resources, { recursive: true });
    let from = copy;
    if (folder === 'bundled') {
      from = path.join(developed, '.vite', 'build');
      fs.mkdirSync(from, { recursive: true });
      for (const file of ['index.js', 'index.mjs', 'probe.js', 'probe.mjs']) fs.copyFileSync(path.join(installed, file), path.join(from, file));
    }
    const api = {
      viaRequire: createRequire(path.join(from, 'main.js'))('./index.js'),
      viaImport: await import(pathToFileURL(path.join(from, 'index.mjs')).href),
    };
    process.defaultApp = defaultApp || undefined;
    process.type = type;
    try {
      for (const outcome of await inElectronApp(resources, () => callAll(api, undefined))) {
        assert.deepEqual(outcome, { figures: { top: 3, notchWidth: 4 } }, why);
      }
    } finally {
      delete process.defaultApp;
      delete process.type;
    }
  }
});

test('the README\'s first example runs as an ES module and as CommonJS', () => {
  const readme = fs.readFileSync(path.join(installed, 'README.md'), 'utf8');
  const examples = [...readme.matchAll(/```js\n((?:(?!```)[\s\S])*?\bnotchprobe\(\)[\s\S]*?)```/g)].map((m) => m[1]);
  assert.equal(examples.length >= 2, true, 'the README shows the example in both module systems');
  const [esm, cjs] = examples;
  assert.match(esm, /^import /m, 'the first is an ES module');
  assert.match(cjs, /require\("notchprobe"\)/, 'the second is CommonJS');
  // Run in a copy of the project whose tool prints a housing, so that leaveRoom,
  // which the example leaves to the app, is called.
  const example = path.join(work, 'example project');
  fs.cpSync(project, example, { recursive: true, verbatimSymlinks: true });
  const tool = path.join(example, 'node_modules', 'notchprobe', 'bin', 'notchprobe');
  fs.rmSync(tool);
  fs.writeFileSync(tool, '#!/bin/sh\nprintf \'{"top":32.0,"notchWidth":184.5}\\n\'\n', { mode: 0o755 });
  const preload = path.join(example, 'mac.cjs');
  fs.writeFileSync(preload, "Object.defineProperty(process, 'platform', { value: 'darwin' });\n" +
    'globalThis.leaveRoom = (width, top) => console.log(`leave ${width} by ${top}`);\n');
  for (const [code, file] of [[esm, 'example.mjs'], [cjs, 'example.cjs']]) {
    fs.writeFileSync(path.join(example, file), code);
    const run = childProcess.spawnSync(process.execPath, ['--require', preload, file], { cwd: example, encoding: 'utf8' });
    assert.equal(run.stderr, '', file);
    assert.equal(run.stdout, 'leave 185 by 32\n', file);
  }
});

// A bundler's output NAME in a made-up packaged app's Resources/app.asar, run by
// node as that app runs it: on macOS, with Electron's resourcesPath. The tool lies
// in Resources, and the build machine's copy stays in the project.
const bundlers = process.env.NOTCHPROBE_BUNDLERS;
test('bundles from esbuild, webpack and Rollup run as a packaged app and run the tool in Resources',
  { skip: !bundlers && 'the bundlers are fetched from npm only with the lint checks on' }, async () => {
    const from = createRequire(path.join(bundlers, 'package.json'));
    const esbuild = from('esbuild');
    const webpack = from('webpack');
    const { rollup } = from('rollup');
    const { nodeResolve } = from('@rollup/plugin-node-resolve');
    const commonjs = from('@rollup/plugin-commonjs');
    const { resources, build } = bundledApp('Bundled.app', resourcesTool);
    const call = "notchprobe().then((a) => console.log(JSON.stringify([a, notchprobeSync()])), (e) => { console.error(e.message); process.exitCode = 1; });\n";
    fs.writeFileSync(path.join(project, 'main-import.mjs'), `import { notchprobe, notchprobeSync } from 'notchprobe';\n${call}`);
    fs.writeFileSync(path.join(project, 'main-require.cjs'), `const { notchprobe, notchprobeSync } = require('notchprobe');\n${call}`);
    const entry = (file) => path.join(project, file);
    const esbuildTo = (file, format) => (outfile) => esbuild.build({
      entryPoints: [entry(file)], bundle: true, platform: 'node', format, outfile, absWorkingDir: project, logLevel: 'silent',
    });
    // As Forge's webpack plugin builds the main process: __dirname left to Node.
    const webpackTo = (file, target) => (outfile) => new Promise((resolve, reject) => webpack({
      mode: 'production', target, entry: entry(file), context: project, devtool: false,
      optimization: { minimize: false }, node: { __dirname: false, __filename: false },
      output: { path: path.dirname(outfile), filename: path.basename(outfile) },
    }, (error, stats) => (error || stats.hasErrors() ? reject(error ?? new Error(stats.toString('errors-only'))) : resolve())));
    // node-resolve alone: no CommonJS plugin, Node's modules left external. With
    // the CommonJS plugin, a require becomes an ES module, without __dirname.
    const rollupTo = (file, format, plugins = [nodeResolve()]) => async (outfile) => {
      const bundle = await rollup({ input: entry(file), plugins, external: [/^node:/], onwarn: () => {} });
      await bundle.write({ file: outfile, format });
    };
    // esbuild's ES output of a require, with the banner that gives it one.
    const banner = "import { createRequire } from 'node:module'; const require = createRequire(import.meta.url);";
    const esbuildEsmOfRequire = (outfile) => esbuild.build({
      entryPoints: [entry('main-require.cjs')], bundle: true, platform: 'node', format: 'esm', outfile,
      absWorkingDir: project, logLevel: 'silent', banner: { js: banner },
    });
    const rollupCommonjs = rollupTo('main-require.cjs', 'es', [nodeResolve(), commonjs()]);
    //   bundle | output | why
    const cases = [
      [esbuildTo('main-import.mjs', 'esm'), 'esbuild.mjs', 'esbuild\'s ES bundle, whose require shims throw at load'],
      [esbuildTo('main-import.mjs', 'cjs'), 'esbuild-import.cjs', 'import made CommonJS, as Forge\'s Vite template builds main'],
      [esbuildTo('main-require.cjs', 'cjs'), 'esbuild-require.cjs', 'require, bundled as esbuild does by default'],
      [webpackTo('main-import.mjs', 'electron-main'), 'webpack-electron.js', 'webpack 5 writes import.meta.url as the build machine\'s path'],
      [webpackTo('main-import.mjs', 'node'), 'webpack-node.js', 'the same for target node'],
      [webpackTo('main-require.cjs', 'node'), 'webpack-require.js', 'require through webpack'],
      [rollupTo('main-import.mjs', 'es'), 'rollup.mjs', 'Rollup with node-resolve alone, which takes no CommonJS'],
      [rollupTo('main-import.mjs', 'cjs'), 'rollup.cjs', 'the same, as CommonJS'],
      [rollupCommonjs, 'rollup-require.mjs', 'a require made ES by Rollup\'s CommonJS plugin, which has no __dirname'],
      [esbuildEsmOfRequire, 'esbuild-require.mjs', 'a require made ES by esbuild, with the createRequire banner'],
    ];
    const preload = path.join(work, 'electron.cjs');
    fs.writeFileSync(preload, "Object.defineProperty(process, 'platform', { value: 'darwin' });\n" +
      'process.resourcesPath = process.env.AS_RESOURCES;\n');
    for (const [bundle, output, why] of cases) {
      const outfile = path.join(build, output);
      await bundle(outfile);
      assert.ok(fs.existsSync(packagedTool), 'the build machine\'s copy is in place');
      const run = childProcess.spawnSync(process.execPath, ['--require', preload, outfile], {
        encoding: 'utf8', env: { ...process.env, AS_RESOURCES: resources },
      });
      assert.equal(run.stderr, '', why);
      assert.equal(run.stdout, '[{"top":3,"notchWidth":4},{"top":3,"notchWidth":4}]\n', why);
    }

    // The same ES outputs of a require in plain Node, on macOS, in the project's
    // own folder: esbuild's, whose require resolves the package, runs its copy;
    // Rollup's, which cannot tell where the package lies, says to pass binary.
    const packaged = JSON.stringify(printedByTool());
    //   bundle | output | what it prints (or a message on standard error) | why
    const plain = [
      [esbuildEsmOfRequire, 'esbuild-require.mjs', `[${packaged},${packaged}]\n`, 'the package\'s own copy, found by require'],
      [rollupCommonjs, 'rollup-require.mjs', /this bundle does not say where the notchprobe package lies[\s\S]*pass the binary option/,
        'no way to the package: the error says what to pass'],
    ];
    const mac = path.join(work, 'mac.cjs');
    fs.writeFileSync(mac, "Object.defineProperty(process, 'platform', { value: 'darwin' });\n");
    for (const [bundle, output, expected, why] of plain) {
      const outfile = path.join(project, 'plain', output);
      await bundle(outfile);
      const run = childProcess.spawnSync(process.execPath, ['--require', mac, outfile], { encoding: 'utf8' });
      if (typeof expected === 'string') {
        assert.equal(run.stderr, '', why);
        assert.equal(run.stdout, expected, why);
      } else {
        assert.match(run.stderr, expected, why);
      }
    }

    // The README's first example, built as an ES module and as CommonJS, each in
    // its own module system, and run where the tool prints a housing.
    const readmeText = fs.readFileSync(path.join(installed, 'README.md'), 'utf8');
    const [esm, cjs] = [...readmeText.matchAll(/```js\n((?:(?!```)[\s\S])*?\bnotchprobe\(\)[\s\S]*?)```/g)].map((m) => m[1]);
    const housing = path.join(work, 'housing');
    fs.writeFileSync(housing, '#!/bin/sh\nprintf \'{"top":32.0,"notchWidth":184.5}\\n\'\n', { mode: 0o755 });
    const macWithRoom = path.join(work, 'mac-with-room.cjs');
    fs.writeFileSync(macWithRoom, "Object.defineProperty(process, 'platform', { value: 'darwin' });\n" +
      'globalThis.leaveRoom = (width, top) => console.log(`leave ${width} by ${top}`);\n');
    for (const [code, format, file] of [[esm, 'esm', 'readme-esm.mjs'], [cjs, 'cjs', 'readme-cjs.cjs']]) {
      fs.writeFileSync(path.join(project, `source-${file}`), code);
      const outfile = path.join(build, file);
      await esbuild.build({
        entryPoints: [path.join(project, `source-${file}`)], bundle: true, platform: 'node', format, outfile,
        absWorkingDir: project, logLevel: 'silent', target: 'node18',
      });
      fs.copyFileSync(housing, path.join(resources, 'notchprobe'));
      const ran = childProcess.spawnSync(process.execPath, ['--require', preload, '--require', macWithRoom, outfile], {
        encoding: 'utf8', env: { ...process.env, AS_RESOURCES: resources },
      });
      assert.equal(ran.stderr, '', `the README's example built as ${format}`);
      assert.equal(ran.stdout, 'leave 185 by 32\n', `the README's example built as ${format}`);
    }

    // The README's Raycast command, bundled as ray build bundles it: esbuild to
    // CommonJS, with @raycast/api's two functions stood in for.
    const readme = fs.readFileSync(path.join(installed, 'README.md'), 'utf8');
    const command = readme.match(/```ts\n((?:(?!```)[\s\S])*export default async function Command\(\)[\s\S]*?)```/)?.[1];
    assert.ok(command, 'the README has a Raycast command');
    const extension = path.join(project, 'raycast');
    fs.mkdirSync(path.join(extension, 'assets'), { recursive: true });
    fs.writeFileSync(path.join(extension, 'notch.ts'), command);
    fs.writeFileSync(path.join(extension, 'assets', 'notchprobe'), resourcesTool, { mode: 0o644 });
    fs.mkdirSync(path.join(project, 'node_modules', '@raycast', 'api'), { recursive: true });
    fs.writeFileSync(path.join(project, 'node_modules', '@raycast', 'api', 'index.js'),
      `exports.environment = { assetsPath: ${JSON.stringify(path.join(extension, 'assets'))} };\n` +
      'exports.showHUD = async (title) => console.log(title);\n');
    const outfile = path.join(extension, 'notch.js');
    await esbuild.build({
      entryPoints: [path.join(extension, 'notch.ts')], bundle: true, platform: 'node', format: 'cjs', target: 'node22',
      outfile, absWorkingDir: project, logLevel: 'silent',
    });
    const run = childProcess.spawnSync(process.execPath, ['-e', 'require(process.argv[1]).default()', outfile], { encoding: 'utf8' });
    assert.equal(run.stderr, '', 'the Raycast command');
    assert.equal(run.stdout, 'The notch is 4 points wide\n', 'the Raycast command: the assets tool, made executable');
  });

test('a build script resolves the package\'s manifest and tool, to copy the tool', () => {
  const require = createRequire(path.join(project, 'package.json'));
  assert.equal(require.resolve('notchprobe/bin/notchprobe'), packagedTool);
  assert.equal(require('notchprobe/package.json').name, 'notchprobe');
});

test('the notchprobe command prints the tool\'s line on macOS and its zero line elsewhere', () => {
  const preload = path.join(work, 'platform.cjs');
  fs.writeFileSync(preload, "Object.defineProperty(process, 'platform', { value: process.env.AS_PLATFORM });\n");
  const broken = path.join(work, 'broken');
  fs.cpSync(project, broken, { recursive: true, verbatimSymlinks: true });
  fs.chmodSync(path.join(broken, 'node_modules', 'notchprobe', 'bin', 'notchprobe'), 0o644);
  const missing = path.join(work, 'missing');
  fs.cpSync(project, missing, { recursive: true, verbatimSymlinks: true });
  fs.rmSync(path.join(missing, 'node_modules', 'notchprobe', 'bin', 'notchprobe'));
  const printed = childProcess.execFileSync(packagedTool, { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  //   project | platform | status | standard output | standard error | why
  const cases = [
    [project, 'linux', 0, '{"top":0.0,"notchWidth":0.0}\n', '', 'the tool\'s no-display line, with no Mac binary run'],
    [broken, 'win32', 0, '{"top":0.0,"notchWidth":0.0}\n', '', 'the same on Windows, the binary unused'],
    [project, 'darwin', 0, printed, null, 'the tool\'s own bytes'],
    [broken, 'darwin', 1, '', /could not run .*broken.*bin\/notchprobe: it is not executable/, 'a tool it cannot run'],
    [missing, 'darwin', 1, '', /could not run .*missing.*bin\/notchprobe: it does not exist/, 'no tool at all'],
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

test('the command keeps quiet and exits 0 when its output closes or fills, and ends a tool that hangs', () => {
  const preload = path.join(work, 'platform.cjs');
  fs.writeFileSync(preload, "Object.defineProperty(process, 'platform', { value: process.env.AS_PLATFORM });\n");
  const hung = path.join(work, 'hung');
  fs.cpSync(project, hung, { recursive: true, verbatimSymlinks: true });
  fs.writeFileSync(path.join(hung, 'node_modules', 'notchprobe', 'bin', 'notchprobe'), '#!/bin/sh\nexec sleep 60\n', { mode: 0o755 });
  const command = (dir) => path.join(dir, 'node_modules', '.bin', 'notchprobe');
  // NOTE: the reader is gone before node has started, so the write meets EPIPE.
  //   shell line | platform | standard output | standard error | why
  const cases = [
    ['"$0" | true; echo "${PIPESTATUS[0]}"', 'linux', '0\n', '', 'its reader gone: the command writes the line itself'],
    ['"$0" | true; echo "${PIPESTATUS[0]}"', 'darwin', '0\n', '', 'its reader gone: the tool writes it'],
    ['"$0" >/dev/full; echo "$?"', 'linux', '0\n', '', 'a full disk'],
    ['"$0" >/dev/full; echo "$?"', 'darwin', '0\n', '', 'a full disk, the tool writing'],
  ];
  if (!fs.existsSync('/dev/full')) cases.splice(2);
  for (const [line, platform, stdout, stderr, why] of cases) {
    const run = childProcess.spawnSync('bash', ['-c', line, command(project)], {
      encoding: 'utf8', env: { ...process.env, AS_PLATFORM: platform, NODE_OPTIONS: `--require ${JSON.stringify(preload)}` },
    });
    assert.equal(run.stderr, stderr, why);
    assert.equal(run.stdout, stdout, why);
  }
  const run = childProcess.spawnSync(command(hung), [], {
    encoding: 'utf8', env: { ...process.env, AS_PLATFORM: 'darwin', NODE_OPTIONS: `--require ${JSON.stringify(preload)}` },
  });
  assert.equal(run.status, 1);
  assert.match(run.stderr, /could not run .*hung.*bin\/notchprobe: it did not finish within 10000 ms/);
});

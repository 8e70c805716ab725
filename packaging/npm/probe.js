'use strict';
// The one implementation behind both entries: finds the tool, runs it, reads its
// line. NOTE: it requires nothing itself; each entry hands it Node's modules. An ES
// module bundle from esbuild turns a CommonJS require of a Node module into a shim
// that throws at load, so there only the ES entry's own imports may reach them. The
// ES entry imports probe.mjs, which pack.sh makes from this file by changing only
// the line that exports makeApi, so that no bundler meets CommonJS from it.

const DEFAULT_TIMEOUT = 10000;
// Node's timers hold at most this; a longer timeout would fire after 1 ms.
const MAX_TIMEOUT = 2 ** 31 - 1;
// The tool writes one line of about 50 bytes; anything near this is not its line.
const MAX_OUTPUT = 4096;

// Returns a short description of VALUE for a TypeError.
function describe(value) {
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'string') return `the string ${JSON.stringify(value.length > 40 ? `${value.slice(0, 40)}…` : value)}`;
  if (value === null) return 'null';
  if (typeof value === 'object') return `an object of kind ${Object.prototype.toString.call(value).slice(8, -1)}`;
  return typeof value === 'function' ? 'a function' : `${typeof value} ${String(value)}`;
}

// Returns an Error for FILE saying WHAT, with CAUSE, as every failure is reported.
function failure(file, what, cause) {
  return Object.assign(new Error(`notchprobe: ${file} ${what}`, { cause }), { file });
}

// Returns the figures of OUTPUT, the tool's one line; throws a SyntaxError saying
// why where it is not. NOTE: the tool writes null for a figure with no JSON number,
// which in JavaScript is NaN.
function parseLine(output) {
  if (!output.endsWith('\n')) throw new SyntaxError('no line feed ends it');
  const line = output.slice(0, -1);
  if (line.includes('\n')) throw new SyntaxError('it is more than one line');
  const parsed = JSON.parse(line);
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) throw new SyntaxError('it is not a JSON object');
  const keys = Object.keys(parsed);
  if (keys.join() !== 'top,notchWidth') {
    throw new SyntaxError(`its members are ${keys.join(', ') || 'none'}, not top, notchWidth`);
  }
  const figure = (value) => value === null || typeof value === 'number';
  if (!figure(parsed.top) || !figure(parsed.notchWidth)) throw new SyntaxError('a figure is not a number');
  return { top: parsed.top ?? NaN, notchWidth: parsed.notchWidth ?? NaN };
}

// The options there are, and the test of a misspelt one: the same name in other
// case, or one name the start of the other (bin, binaryPath, time).
const OPTIONS = ['binary', 'timeout'];
const nearest = (name) => OPTIONS.find((option) => {
  const [a, b] = [option, name.toLowerCase()];
  return a === b || (b.length >= 3 && (a.startsWith(b) || b.startsWith(a)));
});

// Electron's own prebuilt app, which `electron .` runs in development, wherever a
// package manager keeps it: node_modules/electron/dist/Electron.app.
const ELECTRON_PREBUILT = /[\\/]node_modules[\\/]electron[\\/]dist[\\/]/;

// Returns the API over Node's CHILDPROCESS, FS and PATH modules, for the package
// whose folder is HERE (where bin/notchprobe lies), or undefined where a bundle
// left no way to tell.
module.exports = function makeApi({ childProcess, fs, path, here }) {
  // The tool found where no binary is given: it does not move while the process runs.
  let found;

  // Returns the path of the tool to run where no binary is given: the package's
  // own, else where a packaged Electron app keeps it; throws an Error naming every
  // path tried where none exists.
  // NOTE: Electron runs a file inside app.asar only through a temporary copy, made
  // executable only if it was packed so; the unpacked copy beside the archive runs
  // in place, and is the one the app's signing reaches. A bundled main process
  // ships no node_modules, so the app copies the tool into its Resources folder.
  // A packaged app runs only a tool inside itself: webpack writes import.meta.url
  // into a bundle as the build machine's path, whose copy would run on the
  // developer's Mac and nowhere else. In development the project's node_modules
  // copy is the one, in every process: there the app is Electron's own prebuilt
  // one, whose Resources folder is every process's resourcesPath, while
  // process.defaultApp is set in the main process alone.
  function findTool() {
    if (found !== undefined) return found;
    const own = here === undefined ? undefined : path.join(here, 'bin', 'notchprobe');
    const candidates = [];
    if (own !== undefined) {
      const unpacked = own.replace(/([\\/])app\.asar([\\/])/, '$1app.asar.unpacked$2');
      candidates.push(...(unpacked === own ? [own] : [unpacked, own]));
    }
    const resources = typeof process.resourcesPath === 'string' ? path.resolve(process.resourcesPath) : undefined;
    if (resources !== undefined) candidates.push(path.join(resources, 'notchprobe'));
    // In development a bundled process has no bin beside it, but the project's
    // node_modules, which holds Electron's prebuilt app, holds the package too.
    const prebuilt = resources === undefined ? null : ELECTRON_PREBUILT.exec(resources + path.sep);
    if (prebuilt !== null) {
      candidates.push(path.join(resources.slice(0, prebuilt.index), 'node_modules', 'notchprobe', 'bin', 'notchprobe'));
    }
    const development = process.defaultApp || prebuilt !== null;
    const contents = resources === undefined ? undefined : path.dirname(resources);
    const app = resources === undefined || development ? undefined
      : path.basename(contents) === 'Contents' ? path.dirname(contents) : contents;
    const inside = (file) => app === undefined || path.resolve(file).startsWith(app + path.sep);
    let cause;
    for (const file of candidates.filter(inside)) {
      try {
        if (fs.statSync(file).isFile()) return (found = file);
      } catch (error) {
        cause ??= error;
      }
    }
    const tried = candidates.filter((file) => file !== own && inside(file)).join(' or ');
    const carry = app !== undefined
      ? 'carry the tool in the app as an extra resource named notchprobe in Contents/Resources ' +
        '(Forge: packagerConfig.extraResource: ["node_modules/notchprobe/bin/notchprobe"]; electron-builder: ' +
        'extraResources: [{ from: "node_modules/notchprobe/bin/notchprobe", to: "notchprobe" }]), ' +
        'or else pass the binary option'
      : 'pass the binary option (in development, the path of node_modules/notchprobe/bin/notchprobe)';
    if (own === undefined) {
      // NOTE: a CommonJS entry bundled into an ES module has no __dirname.
      const lost = 'this bundle does not say where the notchprobe package lies, so its bin/notchprobe is not looked for';
      throw failure(tried || 'bin/notchprobe', `${tried ? 'does not exist, and' : 'is not known:'} ${lost}: ${carry}`, cause);
    }
    const what = inside(own) ? `does not exist${tried && `, nor does ${tried}`}`
      : `lies outside the app ${app}, so it is not run${tried && `, and ${tried} does not exist`}`;
    throw failure(own, `${what}: ${carry}`, cause);
  }

  // Returns { file, timeout } to run, or null where the figures are zeros without a
  // run; throws a TypeError for options it cannot take.
  function plan(options) {
    if (options !== undefined && options !== null && Object.prototype.toString.call(options) !== '[object Object]') {
      throw new TypeError(`notchprobe: the options must be an object such as { binary, timeout }, not ${describe(options)}`);
    }
    for (const name of Object.keys(options ?? {})) {
      if (OPTIONS.includes(name)) continue;
      const near = nearest(name);
      throw new TypeError(`notchprobe: there is no option ${JSON.stringify(name)}${near ? ` (did you mean ${near}?)` : ''}; ` +
        `the options are ${OPTIONS.join(' and ')}`);
    }
    const { binary, timeout = DEFAULT_TIMEOUT } = options ?? {};
    if (binary !== undefined && (typeof binary !== 'string' || binary === '')) {
      throw new TypeError(`notchprobe: the binary option must be a path, not ${describe(binary)}`);
    }
    if (binary?.includes('\0')) {
      throw new TypeError(`notchprobe: the binary option must be a path, not ${describe(binary)}, which holds a NUL`);
    }
    if (!Number.isInteger(timeout) || timeout < 1 || timeout > MAX_TIMEOUT) {
      throw new TypeError(`notchprobe: the timeout option must be a whole number of milliseconds from 1 to ${MAX_TIMEOUT}, not ${describe(timeout)}`);
    }
    if (binary === undefined && process.platform !== 'darwin') return null;
    return { file: binary ?? findTool(), timeout };
  }

  // Returns what went wrong with a run of the tool, as "does not exist"; requires
  // the error that execFile or execFileSync gave or threw, and the run's TIMEOUT.
  function runFailure(timeout, error) {
    switch (error.code) {
      case 'ENOENT': return 'does not exist';
      case 'ENOTDIR': return 'does not exist: a folder on its path is a file';
      case 'EACCES': return 'is not executable';
      case 'ENOEXEC': return 'is not a program this system can run';
      case 'ENOBUFS':
      case 'ERR_CHILD_PROCESS_STDIO_MAXBUFFER': return 'printed more than its one line';
    }
    // NOTE: execFileSync reports its timeout as ETIMEDOUT, execFile as a kill of its own.
    if (error.killed || error.code === 'ETIMEDOUT') return `did not finish within ${timeout} ms`;
    if (error.signal) return `was ended by ${error.signal}`;
    const status = error.status ?? error.code;
    if (typeof status === 'number') return `exited with status ${status}`;
    return `could not be run: ${error.message}`;
  }

  // Returns the Error for a run of FILE that failed, as runFailure says it.
  const runError = (file, timeout, error) => failure(file, runFailure(timeout, error), error);

  // Returns the figures of the tool's OUTPUT, or throws an Error naming FILE where
  // it is not the tool's one line.
  function figures(file, output) {
    try {
      return parseLine(output);
    } catch (cause) {
      if (output === '') throw failure(file, 'printed nothing', cause);
      const shown = output.length > 80 ? `${output.slice(0, 80)}…` : output;
      throw failure(file, `printed ${JSON.stringify(shown)}, not its line`, cause);
    }
  }

  // NOTE: macOS writes its own notes on standard error, and execFile counts that
  // against maxBuffer too; so standard error is never kept (execFileSync honours
  // stdio; execFile ignores it, and its stream is drained instead).
  const execOptions = (timeout) => ({
    encoding: 'utf8', timeout, killSignal: 'SIGKILL', maxBuffer: MAX_OUTPUT, windowsHide: true,
    stdio: ['ignore', 'pipe', 'ignore'],
  });

  // Returns a Promise of the primary display's { top, notchWidth }, in points.
  function notchprobe(options) {
    let run;
    try {
      run = plan(options);
    } catch (error) {
      return Promise.reject(error);
    }
    if (run === null) return Promise.resolve({ top: 0, notchWidth: 0 });
    return new Promise((resolve, reject) => {
      let child;
      try {
        child = childProcess.execFile(run.file, [], execOptions(run.timeout), (error, stdout) => {
          try {
            if (error) throw runError(run.file, run.timeout, error);
            resolve(figures(run.file, stdout));
          } catch (thrown) {
            reject(thrown);
          }
        });
      } catch (error) {
        // NOTE: execFile throws at once for some paths (ENOTDIR, a NUL in it).
        reject(runError(run.file, run.timeout, error));
        return;
      }
      child.stderr?.removeAllListeners('data').resume();
    });
  }

  // Returns the primary display's { top, notchWidth }, in points; blocks until the
  // tool has run.
  function notchprobeSync(options) {
    const run = plan(options);
    if (run === null) return { top: 0, notchWidth: 0 };
    let stdout;
    try {
      stdout = childProcess.execFileSync(run.file, [], execOptions(run.timeout));
    } catch (error) {
      throw runError(run.file, run.timeout, error);
    }
    return figures(run.file, stdout);
  }

  return { notchprobe, notchprobeSync, findTool, runFailure, defaultTimeout: DEFAULT_TIMEOUT };
};

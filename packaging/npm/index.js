'use strict';
// notchprobe for Node: runs the tool this package carries and returns its two
// figures. Off macOS there is no display to measure and no process is started.
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const DEFAULT_TIMEOUT = 10000;
// The tool writes one line of about 50 bytes; anything near this is not its line.
const MAX_OUTPUT = 4096;

// Returns the packaged tool's path, preferring the copy an Electron app unpacked.
// NOTE: Electron runs a file inside app.asar only through a temporary copy, made
// executable only if it was packed so; the unpacked copy beside the archive runs
// in place, and is the one the app's signing reaches.
function packagedTool() {
  const tool = path.join(__dirname, 'bin', 'notchprobe');
  const unpacked = tool.replace(/([\\/])app\.asar([\\/])/, '$1app.asar.unpacked$2');
  return unpacked !== tool && fs.existsSync(unpacked) ? unpacked : tool;
}

// Returns { file, timeout } to run, or null where the figures are zeros without a
// run; throws a TypeError for options it cannot take.
function plan(options) {
  const { binary, timeout = DEFAULT_TIMEOUT } = options ?? {};
  if (binary !== undefined && (typeof binary !== 'string' || binary === '')) {
    throw new TypeError('notchprobe: the binary option must be a path');
  }
  if (!Number.isInteger(timeout) || timeout <= 0) {
    throw new TypeError(`notchprobe: the timeout option must be a whole number of milliseconds above 0, not ${timeout}`);
  }
  if (binary === undefined && process.platform !== 'darwin') return null;
  return { file: binary ?? packagedTool(), timeout };
}

// Returns the Error for a run of FILE that failed; requires the error that
// execFile or execFileSync gave.
function runError(file, timeout, error) {
  const says = (what) => Object.assign(new Error(`notchprobe: ${file} ${what}`, { cause: error }), { file });
  switch (error.code) {
    case 'ENOENT': return says('does not exist');
    case 'EACCES': return says('is not executable');
    case 'ENOEXEC': return says('is not a program this system can run');
    case 'ENOBUFS':
    case 'ERR_CHILD_PROCESS_STDIO_MAXBUFFER': return says('printed more than its one line');
  }
  // NOTE: execFileSync reports its timeout as ETIMEDOUT, execFile as a kill of its own.
  if (error.killed || error.code === 'ETIMEDOUT') return says(`did not finish within ${timeout} ms`);
  if (error.signal) return says(`was ended by ${error.signal}`);
  const status = error.status ?? error.code;
  if (typeof status === 'number') return says(`exited with status ${status}`);
  return says(`could not be run: ${error.message}`);
}

// Returns the figures of the tool's OUTPUT, or throws where it is not the tool's
// one line. NOTE: the tool writes null for a figure with no JSON number, which in
// JavaScript is NaN.
function figures(file, output) {
  const line = output.endsWith('\n') ? output.slice(0, -1) : null;
  let parsed;
  if (line !== null && !line.includes('\n')) {
    try {
      parsed = JSON.parse(line);
    } catch {}
  }
  const keys = parsed && typeof parsed === 'object' ? Object.keys(parsed) : [];
  const figure = (value) => value === null || typeof value === 'number';
  if (keys.join() !== 'top,notchWidth' || !figure(parsed.top) || !figure(parsed.notchWidth)) {
    const shown = output.length > 80 ? `${output.slice(0, 80)}…` : output;
    throw Object.assign(new Error(output === ''
      ? `notchprobe: ${file} printed nothing`
      : `notchprobe: ${file} printed ${JSON.stringify(shown)}, not its line`), { file });
  }
  return { top: parsed.top ?? NaN, notchWidth: parsed.notchWidth ?? NaN };
}

const execOptions = (timeout) => ({
  encoding: 'utf8', timeout, killSignal: 'SIGKILL', maxBuffer: MAX_OUTPUT, windowsHide: true,
  stdio: ['ignore', 'pipe', 'pipe'],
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
    childProcess.execFile(run.file, [], execOptions(run.timeout), (error, stdout) => {
      try {
        if (error) throw runError(run.file, run.timeout, error);
        resolve(figures(run.file, stdout));
      } catch (failure) {
        reject(failure);
      }
    });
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

module.exports = { notchprobe, notchprobeSync };
// For the package's command only: not enumerated, and not part of the API.
Object.defineProperty(module.exports, 'packagedTool', { value: packagedTool });

#!/usr/bin/env node
'use strict';
// The notchprobe command: the tool's own line on a Mac; elsewhere the line the tool
// prints where there is no Mac display, since the Mac binary cannot run there.
const childProcess = require('node:child_process');
const { findTool, defaultTimeout } = require('./index.js');

// Returns why the tool could not run, from the ERROR that running it threw.
function why(error) {
  if (error.code === 'ENOENT') return 'it does not exist';
  if (error.code === 'EACCES') return 'it is not executable';
  if (error.code === 'ETIMEDOUT') return `it did not finish within ${defaultTimeout} ms`;
  if (error.signal) return `it was ended by ${error.signal}`;
  if (typeof error.status === 'number') return `it exited with status ${error.status}`;
  return error.message;
}

// NOTE: as the tool does, a line that cannot be written (its reader gone, a full
// disk) is dropped quietly and the command still exits 0: a status bar that timed
// out has closed its end, and has nobody to tell.
process.stdout.on('error', () => {});

if (process.platform !== 'darwin') {
  process.stdout.write('{"top":0.0,"notchWidth":0.0}\n');
} else {
  let tool;
  try {
    tool = findTool();
    childProcess.execFileSync(tool, [], {
      stdio: ['ignore', 'inherit', 'inherit'], timeout: defaultTimeout, killSignal: 'SIGKILL',
    });
  } catch (error) {
    // NOTE: where no copy exists, findTool's error names the one npm installs.
    const reason = tool === undefined ? 'it does not exist' : why(error);
    process.stderr.on('error', () => {});
    process.stderr.write(`notchprobe: could not run ${tool ?? error.file}: ${reason}\n`);
    process.exitCode = 1;
  }
}

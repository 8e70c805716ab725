#!/usr/bin/env node
'use strict';
// The notchprobe command: the tool's own line on a Mac; elsewhere the line the tool
// prints where there is no Mac display, since the Mac binary cannot run there.
const childProcess = require('node:child_process');
const { findTool, runFailure, defaultTimeout } = require('./index.js');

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
    const reason = `it ${tool === undefined ? 'does not exist' : runFailure(defaultTimeout, error)}`;
    process.stderr.on('error', () => {});
    process.stderr.write(`notchprobe: could not run ${tool ?? error.file}: ${reason}\n`);
    process.exitCode = 1;
  }
}

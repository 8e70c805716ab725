#!/usr/bin/env node
'use strict';
// The notchprobe command: the tool's own line on a Mac; elsewhere the line the tool
// prints where there is no Mac display, since the Mac binary cannot run there.
const childProcess = require('node:child_process');
const { findTool } = require('./index.js');

if (process.platform !== 'darwin') {
  process.stdout.write('{"top":0.0,"notchWidth":0.0}\n');
} else {
  let tool;
  try {
    tool = findTool();
    childProcess.execFileSync(tool, [], { stdio: ['ignore', 'inherit', 'inherit'] });
  } catch (error) {
    const why = tool === undefined ? error.message
      : `notchprobe: could not run ${tool}: ${error.code === 'ENOENT' ? 'it does not exist'
        : error.code === 'EACCES' ? 'it is not executable'
          : error.signal ? `it was ended by ${error.signal}`
            : typeof error.status === 'number' ? `it exited with status ${error.status}`
              : error.message}`;
    process.stderr.write(`${why}\n`);
    process.exitCode = 1;
  }
}

#!/usr/bin/env node
'use strict';
// The notchprobe command: the tool's own line on a Mac; elsewhere the line the tool
// prints where there is no Mac display, since the Mac binary cannot run there.
const childProcess = require('node:child_process');
const { packagedTool } = require('./index.js');

if (process.platform !== 'darwin') {
  process.stdout.write('{"top":0.0,"notchWidth":0.0}\n');
} else {
  const tool = packagedTool();
  try {
    childProcess.execFileSync(tool, [], { stdio: ['ignore', 'inherit', 'inherit'] });
  } catch (error) {
    const why = error.code === 'ENOENT' ? 'it does not exist'
      : error.code === 'EACCES' ? 'it is not executable'
      : error.signal ? `it was ended by ${error.signal}`
      : typeof error.status === 'number' ? `it exited with status ${error.status}`
      : error.message;
    process.stderr.write(`notchprobe: could not run ${tool}: ${why}\n`);
    process.exitCode = 1;
  }
}

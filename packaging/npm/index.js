'use strict';
// notchprobe for Node: runs the tool this package carries and returns its two
// figures. Off macOS there is no display to measure and no process is started.
const makeApi = require('./probe.js');

const api = makeApi({
  childProcess: require('node:child_process'),
  fs: require('node:fs'),
  path: require('node:path'),
  here: __dirname,
});

module.exports = { notchprobe: api.notchprobe, notchprobeSync: api.notchprobeSync };
// For the package's command only: not enumerated, and not part of the API.
Object.defineProperties(module.exports, {
  findTool: { value: api.findTool }, runFailure: { value: api.runFailure }, defaultTimeout: { value: api.defaultTimeout },
});

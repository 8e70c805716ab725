'use strict';
// notchprobe for Node: runs the tool this package carries and returns its two
// figures. Off macOS there is no display to measure and no process is started.
const makeApi = require('./probe.js');

// NOTE: a bundler that turns this file into an ES module (Rollup's CommonJS
// plugin, esbuild's --format=esm) leaves no __dirname. With the usual
// createRequire banner, require still finds the package from the bundle's folder.
function packageFolder(path) {
  if (typeof __dirname === 'string') return __dirname;
  try {
    return path.dirname(require.resolve('notchprobe/package.json'));
  } catch {
    return undefined;
  }
}

const path = require('node:path');
const api = makeApi({
  childProcess: require('node:child_process'),
  fs: require('node:fs'),
  path,
  here: packageFolder(path),
});

module.exports = { notchprobe: api.notchprobe, notchprobeSync: api.notchprobeSync };
// For the package's command only: not enumerated, and not part of the API.
Object.defineProperties(module.exports, {
  findTool: { value: api.findTool }, runFailure: { value: api.runFailure }, defaultTimeout: { value: api.defaultTimeout },
});

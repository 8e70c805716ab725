// One notchprobe() call of the npm package against a bare execFile of the same
// tool, from one Node process: median wall time of each over many runs, and their
// ratios. The API must add only its parsing, never a second process; the goal is at
// most 1.05x, through require and through import, both with the binary option and
// with the default lookup of the packaged tool. The package is laid out in a temporary folder with the tool as its
// bin/notchprobe, and process.platform reads darwin, so that it runs the tool on
// any platform (off macOS the API would otherwise start nothing at all).
//   node bench/npm-call.mjs [path/to/notchprobe [RUNS]]   default: build/release/notchprobe, 400
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const top = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const tool = path.resolve(process.argv[2] ?? path.join(top, 'build', 'release', 'notchprobe'));
const runs = Number(process.argv[3] ?? 400);

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'notchprobe-bench-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
fs.mkdirSync(path.join(folder, 'bin'));
for (const file of ['index.js', 'index.mjs', 'probe.js']) fs.copyFileSync(path.join(top, 'packaging', 'npm', file), path.join(folder, file));
// The ES form of probe.js, as pack.sh makes it: the export line alone changed.
fs.writeFileSync(path.join(folder, 'probe.mjs'), fs.readFileSync(path.join(folder, 'probe.js'), 'utf8')
  .replace('module.exports = function makeApi(', 'export default function makeApi('));
fs.copyFileSync(tool, path.join(folder, 'bin', 'notchprobe'));
fs.chmodSync(path.join(folder, 'bin', 'notchprobe'), 0o755);
Object.defineProperty(process, 'platform', { value: 'darwin' });
const required = createRequire(import.meta.url)(path.join(folder, 'index.js'));
const imported = await import(pathToFileURL(path.join(folder, 'index.mjs')).href);

const calls = {
  'bare execFile': () => new Promise((resolve, reject) =>
    execFile(tool, [], (error, stdout) => (error ? reject(error) : resolve(stdout)))),
  'require: { binary }': () => required.notchprobe({ binary: tool }),
  'require: default lookup': () => required.notchprobe(),
  'import: { binary }': () => imported.notchprobe({ binary: tool }),
  'import: default lookup': () => imported.notchprobe(),
};
const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];

// Warms each up, then runs them in turn, each round in another order, so that drift
// in the machine's load falls on all alike.
const names = Object.keys(calls);
for (let i = 0; i < 20; i++) await Promise.all(names.map((name) => calls[name]().catch(() => {})));
const times = Object.fromEntries(names.map((name) => [name, []]));
for (let i = 0; i < runs; i++) {
  for (let k = 0; k < names.length; k++) {
    const name = names[(i + k) % names.length];
    const start = process.hrtime.bigint();
    await calls[name]();
    times[name].push(Number(process.hrtime.bigint() - start) / 1e6);
  }
}
const bare = median(times['bare execFile']);
console.log(`${tool}, ${runs} runs each, Node ${process.version}`);
for (const name of names) {
  const m = median(times[name]);
  const ratio = name === 'bare execFile' ? '' : `   ${(m / bare).toFixed(3)}x (goal: at most 1.05x)`;
  console.log(`${name.padEnd(24)} median ${m.toFixed(3)} ms${ratio}`);
}

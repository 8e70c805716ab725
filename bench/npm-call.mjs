// One notchprobe() call of the npm package against a bare execFile of the same
// tool, from one Node process: median wall time of each over many runs, and their
// ratio. The API must add only its parsing, never a second process; the goal is at
// most 1.1x. The tool is passed as the binary option, so that it runs on any
// platform (off macOS the API would otherwise start nothing at all).
//   node bench/npm-call.mjs [path/to/notchprobe [RUNS]]   default: build/release/notchprobe, 400
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { notchprobe } from '../packaging/npm/index.mjs';

const top = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const tool = path.resolve(process.argv[2] ?? path.join(top, 'build', 'release', 'notchprobe'));
const runs = Number(process.argv[3] ?? 400);

const bare = () => new Promise((resolve, reject) =>
  execFile(tool, [], (error, stdout) => (error ? reject(error) : resolve(stdout))));
const api = () => notchprobe({ binary: tool });
const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];

// Warms both up, then alternates them so that drift in the machine's load falls on
// both alike.
for (let i = 0; i < 20; i++) await Promise.all([bare(), api()].map((p) => p.catch(() => {})));
const times = { bare: [], api: [] };
for (let i = 0; i < runs; i++) {
  for (const [name, call] of i % 2 ? [['bare', bare], ['api', api]] : [['api', api], ['bare', bare]]) {
    const start = process.hrtime.bigint();
    await call();
    times[name].push(Number(process.hrtime.bigint() - start) / 1e6);
  }
}
const [b, a] = [median(times.bare), median(times.api)];
console.log(`${tool}, ${runs} runs each, Node ${process.version}`);
console.log(`bare execFile  median ${b.toFixed(3)} ms`);
console.log(`notchprobe()   median ${a.toFixed(3)} ms`);
console.log(`ratio          ${(a / b).toFixed(3)}x (goal: at most 1.1x)`);

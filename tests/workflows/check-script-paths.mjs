// Requires every path in the tree that a workflow names (tests/…, packaging/…,
// tools/…, bench/…, .ci/…) to exist, so that a script moved or renamed cannot
// leave a workflow calling what is not there.
//   node tests/workflows/check-script-paths.mjs WORKFLOW_DIR   (from the tree's top)
import fs from 'node:fs';
import path from 'node:path';

const dir = process.argv[2];
const named = /(?<![\w./-])((?:tests|packaging|tools|bench|\.ci)\/[\w./-]*[\w-])/g;
let paths = 0;
const missing = [];
for (const file of fs.readdirSync(dir).filter((name) => /\.ya?ml$/.test(name)).sort()) {
  const lines = fs.readFileSync(path.join(dir, file), 'utf8').split('\n');
  lines.forEach((line, at) => {
    for (const [, named_path] of line.matchAll(named)) {
      ++paths;
      if (!fs.existsSync(named_path)) missing.push(`${dir}/${file}:${at + 1}: ${named_path} does not exist`);
    }
  });
}
for (const line of missing) console.log(line);
console.log(`${paths} paths named by the workflows: ${missing.length} missing`);
process.exit(missing.length ? 1 : 0);

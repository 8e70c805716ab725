// Checks that every relative link and anchor in Markdown files resolves: to a file
// or folder that exists, and to a heading there as GitHub names its anchors.
//   node tests/docs/check-markdown-links.mjs TREE
//     every .md file under TREE (but build/, .git and node_modules)
//   node tests/docs/check-markdown-links.mjs --home URL --tree TREE FILE...
//     FILE's links to URL/blob/HEAD/PATH and URL/raw/HEAD/PATH, as the installed
//     README has them, resolved in TREE; any other relative link is a fault there.
// Links to other hosts are not followed: nothing here reaches the network.
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
let home;
let tree;
if (args[0] === '--home') {
  [, home, , tree] = args.splice(0, 4);
  home = home.replace(/\/$/, '');
}
let files = args;
if (!home) {
  tree = args[0];
  files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const at = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        if (!['.git', 'node_modules'].includes(entry.name) && !(dir === tree && entry.name.startsWith('build'))) walk(at);
      } else if (entry.name.endsWith('.md')) {
        files.push(at);
      }
    }
  };
  walk(tree);
}

// Returns TEXT without its fenced code blocks and code spans, which hold no links;
// lines are kept, so that line numbers still count.
function withoutCode(text) {
  let fenced = false;
  return text.split('\n').map((line) => {
    if (/^\s*(```|~~~)/.test(line)) {
      fenced = !fenced;
      return '';
    }
    return fenced ? '' : line.replace(/(`+)[^`]*?\1/g, '');
  }).join('\n');
}

// Returns the anchors GitHub gives FILE's headings: the text lower-cased, spaces
// made hyphens, and every other character but letters, digits, - and _ dropped; a
// name met again gets -1, -2 and so on. Explicit <a id> and <a name> count too.
const anchorsOf = new Map();
function anchors(file) {
  if (anchorsOf.has(file)) return anchorsOf.get(file);
  const found = new Set();
  const seen = new Map();
  let fenced = false;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (/^\s*(```|~~~)/.test(line)) fenced = !fenced;
    if (fenced) continue;
    for (const [, id] of line.matchAll(/<a\s+(?:id|name)="([^"]+)"/g)) found.add(id);
    const heading = /^#{1,6}\s+(.*?)\s*#*\s*$/.exec(line);
    if (!heading) continue;
    const text = heading[1].replace(/!?\[([^\]]*)\]\([^)]*\)/g, '$1').replace(/<[^>]+>/g, '').replace(/[`*]/g, '');
    const base = text.toLowerCase().replace(/[^\p{L}\p{M}\p{N}_ -]/gu, '').replace(/ /g, '-');
    const count = seen.get(base) ?? 0;
    seen.set(base, count + 1);
    found.add(count ? `${base}-${count}` : base);
  }
  anchorsOf.set(file, found);
  return found;
}

const faults = [];
let checked = 0;
for (const file of files) {
  const text = withoutCode(fs.readFileSync(file, 'utf8'));
  const targets = [
    ...[...text.matchAll(/\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)/g)].map((m) => [m[1], m.index]),
    ...[...text.matchAll(/^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)/gm)].map((m) => [m[1], m.index]),
  ];
  for (const [target, at] of targets) {
    const where = `${path.relative(process.cwd(), file)}:${text.slice(0, at).split('\n').length}`;
    let resolved = target;
    const inTree = home && target.startsWith(`${home}/`) && /^\/(blob|raw)\/HEAD\/(.*)/.exec(target.slice(home.length));
    if (inTree) {
      resolved = path.join(tree, inTree[2]);
    } else if (/^[a-z][a-z0-9+.-]*:/i.test(target)) {
      continue;
    } else if (home && !target.startsWith('#')) {
      faults.push(`${where}: ${target} is relative, and the installed file lies away from it`);
      continue;
    } else {
      resolved = target.startsWith('#') ? file + target : path.join(path.dirname(file), target);
    }
    checked++;
    const [pathPart, anchor] = resolved.split('#');
    const own = decodeURIComponent(pathPart);
    if (!fs.existsSync(own)) {
      faults.push(`${where}: ${target}: no such file`);
    } else if (anchor !== undefined) {
      if (!own.endsWith('.md')) faults.push(`${where}: ${target}: an anchor in a file that is not Markdown`);
      else if (!anchors(own).has(decodeURIComponent(anchor))) faults.push(`${where}: ${target}: no heading gives that anchor`);
    }
  }
}
for (const fault of faults) console.log(fault);
if (faults.length) process.exit(1);
console.log(`${files.length} Markdown files, ${checked} links within the project: each resolves`);

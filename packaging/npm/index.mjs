// notchprobe for Node, as an ES module: the same functions as the CommonJS entry,
// over this module's own imports, so that it also runs bundled as an ES module.
import childProcess from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import makeApi from './probe.js';

// NOTE: a bundler that turns this module into CommonJS may leave import.meta empty;
// there __dirname is the bundle's folder.
const here = import.meta.url ? path.dirname(fileURLToPath(import.meta.url)) : __dirname;

export const { notchprobe, notchprobeSync } = makeApi({ childProcess, fs, path, here });

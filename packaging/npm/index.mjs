// notchprobe for Node, as an ES module: the same functions as the CommonJS entry,
// over this module's own imports and probe.mjs, the ES form of probe.js that the
// package carries, so that every bundler takes it as ES, whatever it outputs.
import childProcess from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import makeApi from './probe.mjs';

// NOTE: a bundler that turns this module into CommonJS may leave import.meta empty;
// there __dirname is the bundle's folder.
const here = import.meta.url ? path.dirname(fileURLToPath(import.meta.url)) : __dirname;

export const { notchprobe, notchprobeSync } = makeApi({ childProcess, fs, path, here });

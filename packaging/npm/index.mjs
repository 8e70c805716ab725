// notchprobe for Node, as an ES module: the same functions as the CommonJS entry.
import api from './index.js';

export const { notchprobe, notchprobeSync } = api;

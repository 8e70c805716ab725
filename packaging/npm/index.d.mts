export { notchprobe, notchprobeSync } from './index.js';
export type { NotchFigures, NotchprobeOptions } from './index.js';

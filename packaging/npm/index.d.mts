export { notchprobe, notchprobeSync } from './index.js';
export type { NotchFigures, NotchprobeError, NotchprobeOptions } from './index.js';

// A use of the types through import: each line compiles, but those marked.
import { notchprobe, notchprobeSync, type NotchFigures, type NotchprobeOptions } from 'notchprobe';

const options: NotchprobeOptions = { binary: '/usr/local/bin/notchprobe', timeout: 2000 };
const figures: NotchFigures = await notchprobe(options);
const gap: number = Math.ceil(figures.notchWidth) + notchprobeSync().top;
// Under exactOptionalPropertyTypes an option may still be given as undefined.
declare const configured: string | undefined;
notchprobeSync({ binary: configured, timeout: undefined });
notchprobeSync(null);
// @ts-expect-error a figure is a number, never a string
const width: string = figures.notchWidth;
// @ts-expect-error the figures are read-only
figures.top = 0;
// @ts-expect-error no such option
notchprobeSync({ timeOut: 5 });
export { gap, width };

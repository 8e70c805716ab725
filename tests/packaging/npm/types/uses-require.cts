// A use of the types through require: each line compiles, but those marked.
import notchprobe = require('notchprobe');

notchprobe.notchprobe({ timeout: 500 }).then((figures) => figures.top.toFixed(1));
const figures: notchprobe.NotchFigures = notchprobe.notchprobeSync();
// @ts-expect-error a figure is a number, never a string
figures.notchWidth.toUpperCase();
// @ts-expect-error the binary is a path
notchprobe.notchprobeSync({ binary: 42 });
export = figures;

/** The primary display's figures, in points. */
export interface NotchFigures {
  /** The top safe-area inset: how far the housing reaches down; 0 without one. NaN where the tool printed null. */
  readonly top: number;
  /** The housing's width; 0 when the display shows none. NaN where the tool printed null. */
  readonly notchWidth: number;
}

/** The options there are: any other key is a `TypeError`, thrown or rejected before anything runs. */
export interface NotchprobeOptions {
  /** A notchprobe executable to run instead of the packaged one, on any platform. */
  binary?: string | undefined;
  /** How long to wait for the tool: a whole number of milliseconds from 1 to 2147483647; 10000 by default. */
  timeout?: number | undefined;
}

/** What a failed run rejects or throws: an Error whose message names the file. */
export interface NotchprobeError extends Error {
  /** The tool that was, or would have been, run. */
  readonly file: string;
  /** What went wrong underneath: Node's error from running it, or why the output is not the tool's line. */
  readonly cause: unknown;
}

/** Runs the tool and resolves to its figures; off macOS, without `binary`, zeros. Rejects with a `NotchprobeError`, or a `TypeError` for bad options. */
export function notchprobe(options?: NotchprobeOptions | null): Promise<NotchFigures>;

/** Runs the tool and returns its figures; off macOS, without `binary`, zeros. Throws a `NotchprobeError`, or a `TypeError` for bad options. */
export function notchprobeSync(options?: NotchprobeOptions | null): NotchFigures;

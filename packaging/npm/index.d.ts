/** The primary display's figures, in points. */
export interface NotchFigures {
  /** The top safe-area inset: how far the housing reaches down; 0 without one. */
  readonly top: number;
  /** The housing's width; 0 when the display shows none. */
  readonly notchWidth: number;
}

export interface NotchprobeOptions {
  /** A notchprobe executable to run instead of the packaged one, on any platform. */
  binary?: string;
  /** How long to wait for the tool: a whole number of milliseconds above 0; 10000 by default. */
  timeout?: number;
}

/** Runs the tool and resolves to its figures; off macOS, without `binary`, zeros. */
export function notchprobe(options?: NotchprobeOptions): Promise<NotchFigures>;

/** Runs the tool and returns its figures; off macOS, without `binary`, zeros. */
export function notchprobeSync(options?: NotchprobeOptions): NotchFigures;

// Test-only entry point: sets up what GNUstep needs, then runs the tool's own
// main(), compiled for this build under the name notchprobeMain.
#import <AppKit/AppKit.h>

int notchprobeMain();

int main() {
    // NOTE: GNUstep answers about screens only once the application object
    // exists; AppKit on macOS needs no such step, so the tool never takes it.
    @autoreleasepool {
        [NSApplication sharedApplication];
    }
    return notchprobeMain();
}

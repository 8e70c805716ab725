// Test-only entry point: sets up what GNUstep needs, runs the tool's own main(),
// compiled for this build under the name notchprobeMain, then touches every screen
// again, so that memcheck sees any the tool let go of once too often.
#import <AppKit/AppKit.h>

int notchprobeMain();

int main() {
    // NOTE: GNUstep answers about screens only once the application object
    // exists; AppKit on macOS needs no such step, so the tool never takes it.
    @autoreleasepool {
        [NSApplication sharedApplication];
    }
    const int status = notchprobeMain();
    @autoreleasepool {
        for (NSScreen* screen in [NSScreen screens]) (void)[screen frame];
    }
    return status;
}

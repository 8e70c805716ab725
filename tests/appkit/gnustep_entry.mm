// Test-only entry point: sets up what GNUstep needs, runs a program's own main(),
// compiled for this build under the name wrappedMain (the tool's, or a check's), then
// touches every screen again, so that memcheck sees any let go of once too often.
#import <AppKit/AppKit.h>

int wrappedMain();

int main() {
    // NOTE: GNUstep answers about screens only once the application object
    // exists; AppKit on macOS needs no such step, so the tool never takes it.
    @autoreleasepool {
        [NSApplication sharedApplication];
    }
    const int status = wrappedMain();
    @autoreleasepool {
        for (NSScreen* screen in [NSScreen screens]) (void)[screen frame];
    }
    return status;
}

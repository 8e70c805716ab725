// Gives every GNUstep screen the macOS 12 properties with the figures of a
// notched display: a 32-point safe-area inset and a 300-point strip either side.
// Each getter also autoreleases a temporary, as AppKit's own getters may: called
// with no pool in place, GNUstep reports "autorelease called without pool".
#import <AppKit/AppKit.h>

static void autoreleaseATemporary() { [[[NSObject alloc] init] autorelease]; }

@implementation NSScreen (MacOS12Additions)

- (NSEdgeInsets)safeAreaInsets {
    autoreleaseATemporary();
    return NSEdgeInsetsMake(32, 0, 0, 0);
}

- (NSRect)auxiliaryTopLeftArea {
    autoreleaseATemporary();
    const NSRect frame = [self frame];
    return NSMakeRect(NSMinX(frame), NSMaxY(frame) - 32, 300, 32);
}

- (NSRect)auxiliaryTopRightArea {
    autoreleaseATemporary();
    const NSRect frame = [self frame];
    return NSMakeRect(NSMaxX(frame) - 300, NSMaxY(frame) - 32, 300, 32);
}

@end

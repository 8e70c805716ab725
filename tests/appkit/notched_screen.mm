// Gives every GNUstep screen the macOS 12 properties with the figures of a
// notched display: a 32-point safe-area inset and a 300-point strip either side.
#import <AppKit/AppKit.h>

@implementation NSScreen (MacOS12Additions)

- (NSEdgeInsets)safeAreaInsets {
    return NSEdgeInsetsMake(32, 0, 0, 0);
}

- (NSRect)auxiliaryTopLeftArea {
    const NSRect frame = [self frame];
    return NSMakeRect(NSMinX(frame), NSMaxY(frame) - 32, 300, 32);
}

- (NSRect)auxiliaryTopRightArea {
    const NSRect frame = [self frame];
    return NSMakeRect(NSMaxX(frame) - 300, NSMaxY(frame) - 32, 300, 32);
}

@end

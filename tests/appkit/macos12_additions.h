// What macOS 12's AppKit and CoreGraphics declare and GNUstep lacks, written from
// Apple's documentation, so that src/display/appkit.mm compiles and runs here.
// Force-included ahead of appkit.mm (-include); the tool's sources never name it.
#pragma once
#import <AppKit/AppKit.h>

#include <math.h>

// On 64-bit macOS, NSRect is the same type as CGRect.
typedef NSRect CGRect;

static inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
    return NSMakeRect(x, y, width, height);
}

// The width of the standardized rectangle: never negative.
static inline CGFloat CGRectGetWidth(CGRect rect) { return fabs(rect.size.width); }

// macOS 12.0: the safe area, and the unobscured strips either side of the camera
// housing (NSZeroRect when the top edge is not obscured).
@interface NSScreen (MacOS12Additions)
@property(readonly) NSEdgeInsets safeAreaInsets;
@property(readonly) NSRect auxiliaryTopLeftArea;
@property(readonly) NSRect auxiliaryTopRightArea;
@end

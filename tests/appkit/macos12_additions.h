// What macOS 12's AppKit and CoreGraphics declare and GNUstep lacks, written from
// Apple's documentation, so that src/display/appkit.mm compiles and runs here.
// Force-included (-include) ahead of appkit.mm and the checks compiled with it, always
// as Objective-C++; the tool's sources never name it.
#pragma once
#import <AppKit/AppKit.h>

#include <math.h>
#include <stdint.h>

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

// CoreGraphics' own view of the displays, for the check that the boundary sees them
// (tests/appkit/coregraphics_check.mm); on Linux, coregraphics_xlib.mm answers it.
typedef uint32_t CGDirectDisplayID;
typedef int32_t CGError;
enum { kCGErrorSuccess = 0 };
#define kCGNullDirectDisplay ((CGDirectDisplayID)0)
typedef const void* CFTypeRef;
typedef const struct __CFDictionary* CFDictionaryRef;

extern "C" {
// Fills at most maxDisplays IDs of the displays that can be drawn to, the main display
// first, and counts them; with a null list, only counts them.
CGError CGGetActiveDisplayList(uint32_t maxDisplays, CGDirectDisplayID* activeDisplays,
                               uint32_t* displayCount);
// The display that carries the menu bar; its bounds start at the global origin.
CGDirectDisplayID CGMainDisplayID(void);
// The display's bounds in the global display space, in points.
CGRect CGDisplayBounds(CGDirectDisplayID display);
// The display this one mirrors, or kCGNullDirectDisplay when it mirrors none.
CGDirectDisplayID CGDisplayMirrorsDisplay(CGDirectDisplayID display);
// The caller's window-server session, owned by the caller; NULL outside a graphical
// login session (over SSH, as a daemon).
CFDictionaryRef CGSessionCopyCurrentDictionary(void);
void CFRelease(CFTypeRef cf);
}

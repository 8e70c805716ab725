// Gives every GNUstep screen the macOS 12 properties with the figures of a
// notched display: a 32-point safe-area inset and a 300-point strip either side.
// Every platform call the boundary makes also autoreleases a temporary, as
// AppKit's own may (+[NSScreen screens] returns an autoreleased array): called with
// no pool in place, GNUstep reports "autorelease called without pool", so a pool
// missing from any function of the boundary fails the run.
#import <AppKit/AppKit.h>
#include <objc/runtime.h>

static void autoreleaseATemporary() { [[[NSObject alloc] init] autorelease]; }

// The display list as the boundary sees it: GNUstep's own, behind methods that
// each autorelease a temporary first.
@interface PoolCheckedScreenList : NSArray {
    NSArray* screens_;
}
- (instancetype)initWithScreens:(NSArray*)screens;
@end

@implementation PoolCheckedScreenList

// NOTE: NSArray's own -init asks a subclass for -initWithObjects:count:, which a
// wrapper does not need, so it is not called.
- (instancetype)initWithScreens:(NSArray*)screens {
    screens_ = [screens retain];
    return self;
}

- (void)dealloc {
    [screens_ release];
    [super dealloc];
}

- (NSUInteger)count {
    autoreleaseATemporary();
    return [screens_ count];
}

- (id)objectAtIndex:(NSUInteger)index {
    autoreleaseATemporary();
    return [screens_ objectAtIndex:index];
}

- (oneway void)release {
    autoreleaseATemporary();
    [super release];
}

@end

@implementation NSScreen (MacOS12Additions)

// Exchanges GNUstep's +screens, +mainScreen and -frame for the ones below, which
// call them and autorelease a temporary. Runs as the program loads, before main.
+ (void)load {
    method_exchangeImplementations(class_getClassMethod(self, @selector(screens)),
                                   class_getClassMethod(self, @selector(poolCheckedScreens)));
    method_exchangeImplementations(class_getClassMethod(self, @selector(mainScreen)),
                                   class_getClassMethod(self, @selector(poolCheckedMainScreen)));
    method_exchangeImplementations(class_getInstanceMethod(self, @selector(frame)),
                                   class_getInstanceMethod(self, @selector(poolCheckedFrame)));
}

// After the exchange, each of these names GNUstep's own implementation.
+ (NSArray*)poolCheckedScreens {
    return [[[PoolCheckedScreenList alloc] initWithScreens:[self poolCheckedScreens]] autorelease];
}

+ (NSScreen*)poolCheckedMainScreen {
    autoreleaseATemporary();
    return [self poolCheckedMainScreen];
}

- (NSRect)poolCheckedFrame {
    autoreleaseATemporary();
    return [self poolCheckedFrame];
}

- (oneway void)release {
    autoreleaseATemporary();
    [super release];
}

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

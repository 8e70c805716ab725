// The AppKit start-up floor: the least a program can do to load AppKit, ask
// NSScreen for its screens and write the same line.
#import <AppKit/AppKit.h>
#include <stdio.h>

int main(void) {
    @autoreleasepool {
        (void)[NSScreen screens];
    }
    fwrite("{\"top\":0.0,\"notchWidth\":0.0}\n", 1, 29, stdout);
    return 0;
}

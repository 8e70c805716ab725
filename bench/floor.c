/* The start-up floor: the least a static program can do to write the same line. */
#include <stdio.h>

int main(void) {
    fwrite("{\"top\":0.0,\"notchWidth\":0.0}\n", 1, 29, stdout);
    return 0;
}

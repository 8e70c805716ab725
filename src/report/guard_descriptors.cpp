#include <fcntl.h>
#include <unistd.h>

#include "report/report_line.hpp"

namespace report {

void guardStandardDescriptors() {
    // NOTE: a descriptor we were started without is the next one any open() in the
    // process returns. Left closed, a file the platform opens could become our
    // stdout and receive the line; /dev/null takes the place instead.
    int devNull = -1;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        if (devNull < 0) devNull = open("/dev/null", O_RDWR);
        if (devNull < 0) return;
        if (devNull != fd) dup2(devNull, fd);
    }
    if (devNull > 2) close(devNull);
}

}  // namespace report

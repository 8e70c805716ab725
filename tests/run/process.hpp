#pragma once
// Runs a program as a child process and collects what it did.
#include <string>
#include <vector>

namespace process {

enum class Stdout {
    Captured,          // a file the test reads afterwards
    Closed,            // descriptor 1 not open at all
    ClosedWithStderr,  // neither descriptor 1 nor 2 open
    Full,              // /dev/full: every write fails with ENOSPC
    BrokenPipe,        // a pipe whose reader has already gone
    SizeLimited,       // a regular file, with the file-size limit (RLIMIT_FSIZE) at 0
};

struct Outcome {
    std::string out;  // what reached standard output; empty for Closed, Full and BrokenPipe
    std::string err;
    bool exited = false;  // false: killed by a signal
    int status = -1;      // exit status, or the signal number
};

// Runs `path` with exactly `args` (argv[0] first) and `env`, default signal dispositions
// and stdin from /dev/null. Its output is caught in files in $TMPDIR (or /tmp); throws
// std::runtime_error, naming the folder, when they cannot be made there.
Outcome run(const std::string& path, const std::vector<std::string>& args,
            const std::vector<std::string>& env, Stdout mode = Stdout::Captured);

}  // namespace process

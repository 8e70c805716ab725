/*
 * Runs a program in a forked child with a chosen kind of standard output and gathers what it wrote
 * and how it ended. The output goes to unlinked scratch files, not pipes, so the parent can wait
 * for the child first and read afterwards without a full pipe blocking either side. Both files are
 * made before the fork, so a failure there throws before any child exists.
 */
#include "process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace process {

namespace {

// Takes over the file and closes it. The rewind matters because parent and child share one file
// offset, which the child's writes have moved to the end.
std::string readAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Returns an open, already unlinked file in $TMPDIR (or /tmp when it is unset or empty);
// throws, naming the folder, when none can be made there.
// NOTE: not std::tmpfile(), which glibc always puts in /tmp, whatever TMPDIR says.
std::FILE* scratchFile() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string dir = tmpdir && *tmpdir ? tmpdir : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string path = dir + "/notchprobe-test.XXXXXX";
    const int fd = mkstemp(path.data());
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w+");
    if (!file) {
        // Read before close(), which may overwrite errno.
        const std::string reason = std::strerror(errno);
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot make a temporary file in " + dir + " (" + reason +
                                 "); set TMPDIR to a writable folder");
    }
    // The open descriptor keeps the data alive, so nothing is left behind even if the test
    // crashes.
    unlink(path.c_str());
    return file;
}

// The result borrows from `strings`, which must outlive it unchanged; execve needs the closing
// null pointer.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (const auto& s : strings) result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

}  // namespace

Outcome run(const std::string& path, const std::vector<std::string>& args,
            const std::vector<std::string>& env, Stdout mode) {
    std::FILE* out = scratchFile();
    std::FILE* err = nullptr;
    try {
        err = scratchFile();
    } catch (...) {
        std::fclose(out);
        throw;
    }
    int pipeEnds[2] = {-1, -1};
    if (mode == Stdout::BrokenPipe) {
        if (pipe(pipeEnds) != 0) std::abort();
        // Closed before the fork, so neither process holds a reader and the child's writes fail.
        close(pipeEnds[0]);
    }
    auto argv = pointers(args);
    auto envp = pointers(env);

    const pid_t child = fork();
    if (child == 0) {
        // The test runner may ignore these; the tool must cope with the defaults.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        switch (mode) {
            case Stdout::Captured:
                dup2(fileno(out), 1);
                break;
            case Stdout::SizeLimited: {
                const rlimit none{0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
                dup2(fileno(out), 1);
                break;
            }
            case Stdout::Closed:
            case Stdout::ClosedWithStderr:
                close(1);
                break;
            case Stdout::Full:
                dup2(open("/dev/full", O_WRONLY), 1);
                break;
            case Stdout::BrokenPipe:
                dup2(pipeEnds[1], 1);
                break;
        }
        if (mode == Stdout::ClosedWithStderr)
            close(2);
        else
            dup2(fileno(err), 2);
        // Drops the scratch files' and pipe's original descriptors, which would otherwise survive
        // execve.
        for (int fd = 3; fd < 256; ++fd) close(fd);
        execve(path.c_str(), argv.data(), envp.data());
        // Unlike exit(), this skips the runner's atexit handlers and buffered output copied by
        // fork.
        _exit(127);
    }
    if (pipeEnds[1] >= 0) close(pipeEnds[1]);
    int status = 0;
    waitpid(child, &status, 0);

    Outcome outcome;
    outcome.out = readAll(out);
    outcome.err = readAll(err);
    outcome.exited = WIFEXITED(status);
    // A child killed by SIGPIPE gives exited = false and status 13.
    outcome.status = outcome.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return outcome;
}

}  // namespace process

/*
 * Starts a child program with fork and exec, gathers its output through two pipes and waits for
 * its exit status. RunHeadless() turns settings into arguments, RunStillhouse() puts the program's
 * path in front, and RunProcess() does the work.
 */
#include "support/process.h"

#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace lantern::test {

ProcessOutcome RunProcess(const std::vector<std::string>& argv) {
    ProcessOutcome outcome;
    int out[2];
    int err[2];
    if (::pipe(out) != 0) return outcome;
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return outcome;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::close(err[0]);
        ::close(err[1]);
        // execv wants a null-terminated array of mutable pointers; these point into `argv`, which
        // outlives the call.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Drain both pipes without letting either fill up and stall the child.
    bool outOpen = true, errOpen = true;
    char buffer[4096];
    // A pipe reports its end only when every write end is closed, which is why the parent closed
    // its own copies above.
    while (outOpen || errOpen) {
        // select overwrites the set, so it is rebuilt on each pass.
        fd_set set;
        FD_ZERO(&set);
        if (outOpen) FD_SET(out[0], &set);
        if (errOpen) FD_SET(err[0], &set);
        if (::select(std::max(out[0], err[0]) + 1, &set, nullptr, nullptr, nullptr) < 0) break;
        for (int which = 0; which < 2; ++which) {
            const int fd = which == 0 ? out[0] : err[0];
            bool& open = which == 0 ? outOpen : errOpen;
            if (!open || !FD_ISSET(fd, &set)) continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                open = false;
                continue;
            }
            // Error text goes into both strings. When both pipes are ready, stdout is read first,
            // so the order between the streams is approximate.
            outcome.output.append(buffer, static_cast<std::size_t>(n));
            if (which == 1) outcome.errors.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1; a failed execv shows up as 127.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string StillhouseBinary() {
    const char* dir = std::getenv("STILLHOUSE_BINARY_DIR");
    return dir ? std::string(dir) + "/apps/stillhouse/stillhouse" : std::string();
}

ProcessOutcome RunStillhouse(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {StillhouseBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("STILLHOUSE_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

ProcessOutcome RunHeadless(const HeadlessRun& run) {
    std::vector<std::string> args = {"run", "--headless"};
    auto option = [&](const char* name, const std::string& value) {
        // Drops the name along with the empty value.
        if (value.empty()) return;
        args.emplace_back(name);
        args.push_back(value);
    };
    option("--scene", run.scene);
    option("--seconds", run.seconds);
    option("--dt", run.dt);
    option("--seed", run.seed);
    // Checked before joining, since the source folder plus an empty path would not be empty. An
    // absolute input replaces the source folder.
    if (!run.input.empty()) option("--input", (SourceDir() / run.input).string());
    option("--data-dir", run.dataDir.string());
    args.insert(args.end(), run.options.begin(), run.options.end());
    return RunStillhouse(args);
}

}  // namespace lantern::test

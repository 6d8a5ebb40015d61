#pragma once

#include <csignal>
#include <cstddef>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::testing {

/// Reads one whole number that a child process wrote to its end of a pipe; false once the
/// pipe is closed (the child has ended or was killed) before a whole one came.
inline bool ReadReport(int descriptor, int& value) {
    char* into = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(descriptor, into + got, sizeof value - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

/// A child process that reports to its parent through a pipe, as a game that is then killed.
struct Reporter {
    pid_t id = -1;
    /// The reading end, for ReadReport.
    int reports = -1;
};

/// Forks a child that runs `work` with the writing end of the pipe; `work` never returns.
/// The id is -1 when no child could be made.
template <class Work>
Reporter StartReporter(Work&& work) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t id = fork();
    if (id == 0) {
        close(channel[0]);
        work(channel[1]);
        _exit(5);
    }
    close(channel[1]);
    if (id < 0) {
        close(channel[0]);
        return {};
    }
    return {id, channel[0]};
}

/// Closes the reports of a child that was sent SIGKILL and waits for it; true when the kill
/// ended it (not a stop of its own, whose status goes to `status`).
inline bool EndedByTheKill(Reporter& child, int& status) {
    close(child.reports);
    status = 0;
    return waitpid(child.id, &status, 0) == child.id && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace engine::testing

/*
 * Runs each work item in a forked child and gathers its output in the parent through a pipe.
 * runWorkers fills the free slots with start, sleeps in poll until a pipe has something or a
 * deadline nears, then reads, reaps or kills children and hands each result to done. The end of a
 * pipe is the signal to collect the exit status, and that status decides whether the gathered
 * bytes count. Children share no memory with the parent after the fork, so whatever work changes
 * in its own process is lost except the string it returns.
 */
#include "standin/batch/drawing_workers.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qv::standin {

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    std::size_t index = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string output;
    Clock::time_point started;
};

// A pipe may take only part of the bytes, so the rest is offered again until none is left. Ends
// the process on failure, so it may be called only in a child.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(3);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Returns in the parent only; the child leaves through _exit.
Child start(std::size_t index, const std::function<std::string(std::size_t)>& work) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error(std::string("no pipe for a worker: ") + std::strerror(errno));
    // Taken before the fork, so that the child can tell whether its parent ended before prctl took
    // effect.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("no worker process: ") + std::strerror(errno));
    if (pid == 0) {
        // A worker ends with the run that started it: one left running after the run was killed would go on
        // writing its drawing while a resumed run looks at the same file.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            _exit(4);
        ::close(fds[0]);
        int status = 0;
        try {
            // An exception must not leave the child's branch, or the child would go on running the
            // parent's loop. It becomes exit status 2 instead.
            writeAll(fds[1], work(index));
        } catch (...) {
            status = 2;
        }
        // No exit handlers or buffered streams of the parent run in the child.
        _exit(status);
    }
    ::close(fds[1]);
    // With the parent's write end closed, the child holds the last one and its exit shows as end
    // of file. Children forked later do not inherit it either, which would hold that end of file
    // back.
    return Child{index, pid, fds[0], {}, Clock::now()};
}

// Takes a status as waitpid fills it in. Work that threw reads "the worker stopped with exit
// status 2".
std::string stopReason(int status) {
    if (WIFSIGNALED(status))
        return std::string("the worker stopped on signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "the worker stopped with exit status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

int processorCount() {
    // The affinity mask counts only the processors this process may use, which can be fewer than
    // those online.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void runWorkers(std::size_t count, int jobs, std::optional<double> timeoutSeconds,
                const std::function<std::string(std::size_t)>& work,
                const std::function<void(std::size_t, const WorkerResult&)>& done) {
    std::vector<Child> running;
    std::size_t next = 0;
    const bool limited = timeoutSeconds.has_value();
    const auto limit = limited
                           ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*timeoutSeconds))
                           : Clock::duration::zero();
    while (next < count || !running.empty()) {
        // A jobs value of 0 or less counts as 1; with no child started the loop would never end.
        while (next < count && running.size() < static_cast<std::size_t>(std::max(1, jobs)))
            running.push_back(start(next++, work));

        std::vector<pollfd> fds;
        for (const Child& child : running)
            fds.push_back({child.fd, POLLIN, 0});
        // Without a time limit, poll waits until some pipe has data or closes.
        int waitMs = -1;
        if (limited) {
            auto soonest = Clock::duration::max();
            for (const Child& child : running)
                soonest = std::min(soonest, child.started + limit - Clock::now());
            // The cast drops fractions, so 0.4 ms left would become 0 and poll would return again
            // and again before the deadline. Adding 1 wakes it just after instead.
            waitMs = static_cast<int>(
                std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(soonest).count() + 1));
        }
        const int ready = ::poll(fds.data(), fds.size(), waitMs);
        // An interrupted poll is no failure: revents are still 0 as set above, so the pass below
        // reads nothing and only checks the deadlines.
        if (ready < 0 && errno != EINTR)
            throw std::runtime_error(std::string("waiting for the workers failed: ") + std::strerror(errno));

        // Going backwards keeps fds[i] and running[i] in step: erasing at i shifts only children
        // already looked at.
        for (std::size_t i = running.size(); i-- > 0;) {
            Child& child = running[i];
            bool finished = false;
            WorkerResult result;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[65536];
                // One read per child and pass; output beyond the buffer stays in the pipe and
                // makes the next poll return at once.
                const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
                if (n > 0) {
                    child.output.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    // End of file, or a read error other than an interruption, means no more
                    // output will come, so the child is reaped here and leaves no zombie.
                    int status = 0;
                    ::waitpid(child.pid, &status, 0);
                    finished = true;
                    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                        // Output is passed on only with exit status 0; a part received before a
                        // crash is dropped.
                        result.output = std::move(child.output);
                    } else {
                        result.outcome = WorkerResult::Outcome::Stopped;
                        result.reason = stopReason(status);
                    }
                }
            }
            // Checked after the read, so a child whose end was just seen keeps its result even
            // when its time is up.
            if (!finished && limited && Clock::now() - child.started >= limit) {
                ::kill(child.pid, SIGKILL);
                ::waitpid(child.pid, nullptr, 0);
                finished = true;
                result.outcome = WorkerResult::Outcome::TimedOut;
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", *timeoutSeconds);
                result.reason = std::string("no result within ") + seconds + " s";
            }
            if (finished) {
                ::close(child.fd);
                // Copied first because erase invalidates child. The slot is already free when done
                // is called.
                const std::size_t index = child.index;
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                done(index, result);
            }
        }
    }
}

} // namespace qv::standin

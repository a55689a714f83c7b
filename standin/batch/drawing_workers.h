#pragma once
// Drawings processed side by side, each in a child process of its own: a drawing that crashes the reader, loops
// or takes all memory costs only its own result, and memory stays bounded by the drawings open at once.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace qv::standin {

struct WorkerResult {
    enum class Outcome { Done, TimedOut, Stopped } outcome = Outcome::Done;
    std::string output; // what work gave, when Done
    std::string reason; // why not, otherwise
};

// Runs work(i) for every i below count, at most jobs at a time, each in a forked child whose output comes back
// through a pipe; a child that runs longer than timeoutSeconds is killed. done(i, result) is called in this
// process as each one ends, in the order they end.
void runWorkers(std::size_t count, int jobs, std::optional<double> timeoutSeconds,
                const std::function<std::string(std::size_t)>& work,
                const std::function<void(std::size_t, const WorkerResult&)>& done);

// The number of processors this process may run on, at least 1.
int processorCount();

} // namespace qv::standin

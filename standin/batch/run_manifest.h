#pragma once
// The manifest beside a register that a harvest or push keeps while it runs: one record per drawing done, appended
// and flushed as each one ends, so that a run killed part way and started again with --resume skips them. A record
// cut short by the kill is ignored; the manifest is removed once the run has finished.
#include <map>
#include <string>

namespace qv::standin {

class RunManifest {
public:
    // resume: keep the records of an earlier run at path; otherwise start afresh.
    RunManifest(std::string path, bool resume);

    // What was recorded for each drawing done, by path.
    const std::map<std::string, std::string>& done() const { return done_; }
    // Throws std::runtime_error naming the manifest when it cannot be written.
    void record(const std::string& drawing, const std::string& payload);
    void remove();

private:
    std::string path_;
    std::map<std::string, std::string> done_;
};

} // namespace qv::standin

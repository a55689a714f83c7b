#pragma once
// The stand-in host program run as a process of its own, as a user would start it beside the tool.
#include <QProcess>
#include <QStringList>

namespace qv::testing {

class HostProgram {
public:
    // Starts the host and returns once it serves the bus; throws std::runtime_error when it does not.
    explicit HostProgram(const QStringList& arguments);
    ~HostProgram();
    HostProgram(const HostProgram&) = delete;
    HostProgram& operator=(const HostProgram&) = delete;

    // Kills the host at once, as a crash would, and returns when the bus has let its name go.
    void kill();

private:
    QProcess process_;
};

} // namespace qv::testing

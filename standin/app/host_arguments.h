#pragma once
// The command line of the stand-in host:
//   Qorvex_Vantoro_Host [DRAWING] [--pick-window X1 Y1 X2 Y2] [--screenshot IMAGE] [--test-controls]
// --pick-window answers every on-screen pick at once with the window dragged from the first corner to the second
// (drawing units), for scripts and tests; --screenshot saves the window showing DRAWING and quits;
// --test-controls serves the host's own controls on the bus (standin/app/host_control.h). Without it no other
// program can slow the host, pick for the user or write files through it.
#include "standin/app/view_transform.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::standin {

struct ScriptedPick {
    DrawingPoint from;
    DrawingPoint to;
};

struct HostArguments {
    std::optional<std::string> drawing;
    std::optional<ScriptedPick> pickWindow;
    std::optional<std::string> screenshot;
    bool testControls = false;
};

class HostUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char kHostUsage[];

// Throws HostUsageError saying what is wrong.
HostArguments parseHostArguments(const std::vector<std::string>& args);

} // namespace qv::standin

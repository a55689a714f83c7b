#pragma once
// How a drawing's table is picked (layout, window, tolerance, encoding): written into the register by the harvest, so
// that a push picks the same table again without being told, and refuses a drawing when it is told otherwise.
#include "standin/batch/batch_arguments.h"
#include "standin/batch/register.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace qv::standin {

struct Pick {
    std::optional<std::string> layout;   // none: the model
    std::optional<Box> window;           // none: the whole drawing
    std::optional<double> tolerance;     // none: the form's own
    std::optional<std::string> encoding; // none: the reader decides
};

class PickMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The register's text of a window: "X1 Y1 X2 Y2" in the shortest numbers that read back the same, or "all".
std::string windowText(const std::optional<Box>& window);

// What a harvest records: the layout ("Model" when none is given), window and encoding of its options, and the
// tolerance as the form holds it (empty
// when no table was built, as for a file that is no drawing).
PickSettings recordedPick(const BatchArguments& args, const std::string& toleranceUsed);

// The pick for pushing a drawing: what its register records, the push's options for what it does not. Throws
// PickMismatch, naming both, when an option given differs from the recorded value, and when a recorded value
// cannot be read.
Pick pushPick(const PickSettings& recorded, const BatchArguments& args);

} // namespace qv::standin

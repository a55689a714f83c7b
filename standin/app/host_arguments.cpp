/*
 * Reads the arguments in one pass from left to right and throws HostUsageError at the first that
 * does not fit. Options consume their values by moving the index on; whatever is left without a
 * leading "--" is the drawing. An option given twice keeps its last value.
 */
#include "standin/app/host_arguments.h"

#include <charconv>
#include <cmath>

namespace qv::standin {

const char kHostUsage[] = "usage: Qorvex_Vantoro_Host [DRAWING] [--pick-window X1 Y1 X2 Y2] [--screenshot IMAGE]\n"
                          "                           [--test-controls]\n";

namespace {

double coordinate(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12mm" is refused; from_chars also accepts "inf" and
    // "nan", which the last test rules out.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw HostUsageError("\"" + text + "\" is not a coordinate");
    return value;
}

} // namespace

HostArguments parseHostArguments(const std::vector<std::string>& args) {
    HostArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--pick-window") {
            // With the option at index 0 there must be at least five arguments.
            if (i + 4 >= args.size())
                throw HostUsageError("--pick-window needs four coordinates");
            parsed.pickWindow = ScriptedPick{{coordinate(args[i + 1]), coordinate(args[i + 2])},
                                             {coordinate(args[i + 3]), coordinate(args[i + 4])}};
            // Skips the four values; the loop's own step passes the option.
            i += 4;
        } else if (arg == "--screenshot") {
            if (i + 1 >= args.size())
                throw HostUsageError("--screenshot needs a file name");
            parsed.screenshot = args[++i];
        } else if (arg == "--test-controls") {
            parsed.testControls = true;
        } else if (arg.starts_with("--")) {
            throw HostUsageError("unknown option " + arg);
        } else if (parsed.drawing) {
            throw HostUsageError("only one drawing can be opened");
        } else {
            parsed.drawing = arg;
        }
    }
    // Checked after the loop because the drawing may follow the option.
    if (parsed.screenshot && !parsed.drawing)
        throw HostUsageError("--screenshot needs a drawing");
    return parsed;
}

} // namespace qv::standin

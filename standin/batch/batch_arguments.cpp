#include "standin/batch/batch_arguments.h"

#include "standin/batch/table_file.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/dxf/tag_cursor.h"

#include <algorithm>
#include <cmath>

namespace qv::standin {

const char kBatchUsage[] =
    "usage: Qorvex_Vantoro_Batch extract DRAWING [-o CELLS.tsv|.csv|.xlsx] [--csv-encoding NAME]"
    " [--window X1 Y1 X2 Y2] [--tolerance T] [--encoding NAME]\n"
    "       Qorvex_Vantoro_Batch apply DRAWING EDITED.tsv|.csv|.xlsx -o OUT [--window X1 Y1 X2 Y2] [--tolerance T]"
    " [--encoding NAME] [--tsv-encoding NAME | --csv-encoding NAME] [--dry-run]\n";

namespace {

double coordinate(const std::string& text) {
    double value = 0;
    if (!parseDouble(text, value) || !std::isfinite(value))
        throw UsageError("--window: \"" + text + "\" is not a number");
    return value;
}

// The form would take anything it cannot read, and a tolerance of zero or less, as no table at all; the batch
// program says so instead.
double tolerance(const std::string& text) {
    double value = 0;
    if (!parseDouble(text, value) || !std::isfinite(value) || value <= 0)
        throw UsageError("--tolerance: \"" + text + "\" is not a positive number");
    return value;
}

} // namespace

BatchArguments parseBatchArguments(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError("no command given");
    BatchArguments parsed;
    if (args[0] == "extract")
        parsed.command = BatchArguments::Command::Extract;
    else if (args[0] == "apply")
        parsed.command = BatchArguments::Command::Apply;
    else
        throw UsageError("unknown command \"" + args[0] + "\"");

    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::size_t count) {
            if (i + count >= args.size())
                throw UsageError(arg + " needs " + std::to_string(count) + " value" + (count > 1 ? "s" : ""));
        };
        if (arg == "--window") {
            value(4);
            const double x1 = coordinate(args[i + 1]), y1 = coordinate(args[i + 2]);
            const double x2 = coordinate(args[i + 3]), y2 = coordinate(args[i + 4]);
            parsed.window = Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            i += 4;
        } else if (arg == "--tolerance") {
            value(1);
            parsed.tolerance = tolerance(args[++i]);
        } else if (arg == "--encoding") {
            value(1);
            parsed.encoding = args[++i];
        } else if (arg == "--tsv-encoding") {
            value(1);
            parsed.tsvConverter = tsvConverterForName(args[++i]);
            if (!parsed.tsvConverter)
                throw UsageError("unknown TSV encoding \"" + args[i] + "\"");
        } else if (arg == "--csv-encoding") {
            value(1);
            parsed.csvConverter = tsvConverterForName(args[++i]);
            if (!parsed.csvConverter)
                throw UsageError("unknown CSV encoding \"" + args[i] + "\"");
        } else if (arg == "--dry-run") {
            parsed.dryRun = true;
        } else if (arg == "-o") {
            value(1);
            parsed.output = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option \"" + arg + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    const std::size_t wanted = parsed.command == BatchArguments::Command::Extract ? 1 : 2;
    if (positional.size() != wanted)
        throw UsageError(args[0] + " takes " + (wanted == 1 ? "one drawing" : "a drawing and an edited cells file"));
    parsed.drawing = positional[0];
    if (parsed.command == BatchArguments::Command::Apply) {
        parsed.edited = positional[1];
        if (parsed.output.empty() && !parsed.dryRun)
            throw UsageError("apply needs -o OUT, the drawing to write");
    } else if (parsed.dryRun) {
        throw UsageError("extract writes no drawing; --dry-run belongs to apply");
    } else if (parsed.tsvConverter) {
        throw UsageError("extract writes UTF-8; --tsv-encoding belongs to apply");
    } else if (!parsed.output.empty() && !namesTableFile(parsed.output)) {
        throw UsageError("extract -o takes a .tsv, .txt, .csv or .xlsx file, not \"" + parsed.output + "\"");
    }
    const std::string& cells = parsed.command == BatchArguments::Command::Apply ? parsed.edited : parsed.output;
    const TableFormat format = tableFormatOf(cells);
    if (parsed.csvConverter && (cells.empty() || format != TableFormat::Csv))
        throw UsageError("--csv-encoding belongs to a .csv file");
    if (parsed.tsvConverter && format != TableFormat::Tsv)
        throw UsageError("--tsv-encoding belongs to a tab-separated file; " + cells + " is not one");
    return parsed;
}

} // namespace qv::standin

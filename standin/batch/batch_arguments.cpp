/*
 * Turns the command line into a BatchArguments or throws a UsageError that says what is wrong. One
 * loop reads the options without regard to the command; the checks after it turn down those that
 * do not belong. archiveArguments does this for harvest and push, the end of parseBatchArguments
 * for extract and apply. Numbers and encoding names are checked here, so that a mistake shows
 * before any drawing is opened.
 */
#include "standin/batch/batch_arguments.h"

#include "standin/batch/register.h"
#include "standin/batch/table_file.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/tag_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::standin {

// Adjacent literals join into one string, so a line ends only where \n stands.
const char kBatchUsage[] =
    "usage: Qorvex_Vantoro_Batch extract DRAWING [-o CELLS.tsv|.csv|.xlsx] [--csv-encoding NAME]"
    " [--layout NAME] [--window X1 Y1 X2 Y2] [--tolerance T] [--encoding NAME] [--merged]\n"
    "       Qorvex_Vantoro_Batch apply DRAWING EDITED.tsv|.csv|.xlsx -o OUT [--layout NAME] [--window X1 Y1 X2 Y2]"
    " [--tolerance T] [--encoding NAME] [--tsv-encoding NAME | --csv-encoding NAME] [--dry-run] [--merged]\n"
    "       Qorvex_Vantoro_Batch harvest [--layout NAME] [--window X1 Y1 X2 Y2] [--tolerance T] [--encoding NAME]"
    " [--jobs N]"
    " [--timeout S] [--csv-encoding NAME] [--resume] -o REGISTER.xlsx|.csv DRAWING... | --list FILE\n"
    "       Qorvex_Vantoro_Batch harvest --merge PART.xlsx|.csv... -o REGISTER.xlsx|.csv\n"
    "       Qorvex_Vantoro_Batch push REGISTER.xlsx|.csv [--dry-run] [--jobs N] [--timeout S] [--layout NAME]"
    " [--window X1 Y1 X2 Y2]"
    " [--tolerance T] [--encoding NAME] [--csv-encoding NAME] [--resume] (--in-place | -o FOLDER)\n";

namespace {

double coordinate(const std::string& text) {
    double value = 0;
    // The isfinite test turns down infinities and NaN, which could not bound a window.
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

int jobs(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: 4x and 2.5 stop early, +4 is not accepted by from_chars, and
    // a number too large for int sets error.
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        throw UsageError("--jobs: \"" + text + "\" is not a whole number of 1 or more");
    return value;
}

// Fractions are allowed, so 0.5 is half a second; zero is turned down rather than taken to mean no
// limit.
double seconds(const std::string& text) {
    double value = 0;
    if (!parseDouble(text, value) || !std::isfinite(value) || value <= 0)
        throw UsageError("--timeout: \"" + text + "\" is not a positive number of seconds");
    return value;
}

// The options of the commands over an archive; the positional arguments are their drawings or register.
BatchArguments archiveArguments(BatchArguments parsed, std::vector<std::string> positional) {
    if (parsed.tsvConverter)
        throw UsageError("--tsv-encoding belongs to apply");
    if (parsed.command == BatchArguments::Command::Harvest) {
        if (parsed.dryRun)
            throw UsageError("harvest writes no drawing; --dry-run belongs to apply and push");
        if (parsed.inPlace)
            throw UsageError("harvest writes no drawing; --in-place belongs to push");
        if (parsed.merge) {
            // With --merge the positional arguments are registers, not drawings, and nothing is
            // harvested that a list could add to or a manifest could resume.
            if (positional.empty() || !parsed.listFile.empty() || parsed.resume)
                throw UsageError("harvest --merge takes the registers to join, and no --list or --resume");
            for (const std::string& part : positional)
                if (!namesRegister(part))
                    throw UsageError("harvest --merge: \"" + part + "\" is not a .xlsx or .csv register");
        } else if (positional.empty() && parsed.listFile.empty()) {
            throw UsageError("harvest takes drawings or --list FILE");
        }
        // Holds for --merge too, whose joined register goes to the same option.
        if (!namesRegister(parsed.output))
            throw UsageError("harvest needs -o REGISTER, a .xlsx or .csv file");
    } else {
        if (!parsed.listFile.empty() || parsed.merge)
            throw UsageError("--list and --merge belong to harvest");
        if (positional.size() != 1 || !namesRegister(positional[0]))
            throw UsageError("push takes one register, a .xlsx or .csv file");
        // This check and the next leave exactly one place to write to, except that a dry run may
        // name none.
        if (parsed.inPlace && !parsed.output.empty())
            throw UsageError("push writes either --in-place or to -o FOLDER, not both");
        if (!parsed.inPlace && parsed.output.empty() && !parsed.dryRun)
            throw UsageError("push needs --in-place or -o FOLDER");
    }
    // Said once here rather than as a failure of every drawing.
    if (parsed.encoding && !converterForName(*parsed.encoding))
        throw UsageError("unknown encoding \"" + *parsed.encoding + "\"");
    // For push this refers into positional, so it has to be used before positional is moved from
    // below.
    const std::string& registerFile =
        parsed.command == BatchArguments::Command::Harvest ? parsed.output : positional[0];
    if (parsed.csvConverter && tableFormatOf(registerFile) != TableFormat::Csv)
        throw UsageError("--csv-encoding belongs to a .csv file");
    // For push this makes drawings[0] the register, which is where push looks for it.
    parsed.drawings = std::move(positional);
    return parsed;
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
    else if (args[0] == "harvest")
        parsed.command = BatchArguments::Command::Harvest;
    else if (args[0] == "push")
        parsed.command = BatchArguments::Command::Push;
    else
        throw UsageError("unknown command \"" + args[0] + "\"");

    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Checks that count more arguments follow the option. With extract d.dxf --window 0 0 5
        // the option is at 2, and 2 + 4 reaches the size of 6, so it throws. The values are not
        // looked at, so a negative coordinate such as -5 is not taken for an option.
        const auto value = [&](std::size_t count) {
            if (i + count >= args.size())
                throw UsageError(arg + " needs " + std::to_string(count) + " value" + (count > 1 ? "s" : ""));
        };
        if (arg == "--window") {
            value(4);
            const double x1 = coordinate(args[i + 1]), y1 = coordinate(args[i + 2]);
            const double x2 = coordinate(args[i + 3]), y2 = coordinate(args[i + 4]);
            // Any two opposite corners will do: 10 0 0 5 becomes the box from 0, 0 to 10, 5.
            parsed.window = Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            i += 4;
        } else if (arg == "--layout") {
            value(1);
            // Stepping i past the value keeps the loop from reading it again as an argument. An
            // option given twice keeps its last value.
            parsed.layout = args[++i];
            if (parsed.layout->empty())
                throw UsageError("--layout needs a layout's name, or Model");
        } else if (arg == "--tolerance") {
            value(1);
            parsed.tolerance = tolerance(args[++i]);
        } else if (arg == "--encoding") {
            value(1);
            parsed.encoding = args[++i];
        } else if (arg == "--tsv-encoding") {
            value(1);
            parsed.tsvConverter = tsvConverterForName(args[++i]);
            // By now args[i] is the value, while arg still refers to the option.
            if (!parsed.tsvConverter)
                throw UsageError("unknown TSV encoding \"" + args[i] + "\"");
        } else if (arg == "--csv-encoding") {
            value(1);
            parsed.csvConverter = tsvConverterForName(args[++i]);
            if (!parsed.csvConverter)
                throw UsageError("unknown CSV encoding \"" + args[i] + "\"");
        } else if (arg == "--jobs") {
            value(1);
            parsed.jobs = jobs(args[++i]);
        } else if (arg == "--timeout") {
            value(1);
            parsed.timeout = seconds(args[++i]);
        } else if (arg == "--list") {
            value(1);
            parsed.listFile = args[++i];
        } else if (arg == "--merge") {
            parsed.merge = true;
        } else if (arg == "--merged") {
            parsed.merged = true;
        } else if (arg == "--resume") {
            parsed.resume = true;
        } else if (arg == "--in-place") {
            parsed.inPlace = true;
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
    if (parsed.merged && parsed.command != BatchArguments::Command::Extract &&
        parsed.command != BatchArguments::Command::Apply)
        throw UsageError("--merged belongs to extract and apply");
    // The archive commands part here, before the checks below, which expect one drawing and, for
    // apply, one cells file.
    const bool archive =
        parsed.command == BatchArguments::Command::Harvest || parsed.command == BatchArguments::Command::Push;
    if (archive)
        return archiveArguments(std::move(parsed), std::move(positional));
    if (parsed.jobs || parsed.timeout || !parsed.listFile.empty() || parsed.inPlace || parsed.resume)
        throw UsageError("--jobs, --timeout, --list, --in-place and --resume belong to harvest and push");
    const std::size_t wanted = parsed.command == BatchArguments::Command::Extract ? 1 : 2;
    if (positional.size() != wanted)
        throw UsageError(args[0] + " takes " + (wanted == 1 ? "one drawing" : "a drawing and an edited cells file"));
    parsed.drawing = positional[0];
    if (parsed.command == BatchArguments::Command::Apply) {
        parsed.edited = positional[1];
        // A dry run writes no drawing and so needs no output.
        if (parsed.output.empty() && !parsed.dryRun)
            throw UsageError("apply needs -o OUT, the drawing to write");
    } else if (parsed.dryRun) {
        throw UsageError("extract writes no drawing; --dry-run belongs to apply");
    } else if (parsed.tsvConverter) {
        throw UsageError("extract writes UTF-8; --tsv-encoding belongs to apply");
    } else if (!parsed.output.empty() && !namesTableFile(parsed.output)) {
        throw UsageError("extract -o takes a .tsv, .txt, .csv or .xlsx file, not \"" + parsed.output + "\"");
    }
    // The file that holds the cells: the one apply reads or the one extract writes. It is empty
    // when extract has no -o.
    const std::string& cells = parsed.command == BatchArguments::Command::Apply ? parsed.edited : parsed.output;
    const TableFormat format = tableFormatOf(cells);
    // Without a cells file there is nothing to encode as CSV, so an empty name is turned down
    // whatever format tableFormatOf gives for it.
    if (parsed.csvConverter && (cells.empty() || format != TableFormat::Csv))
        throw UsageError("--csv-encoding belongs to a .csv file");
    // Only apply can get here with a TSV encoding, as extract has thrown above, so cells names the
    // edited file.
    if (parsed.tsvConverter && format != TableFormat::Tsv)
        throw UsageError("--tsv-encoding belongs to a tab-separated file; " + cells + " is not one");
    return parsed;
}

} // namespace qv::standin

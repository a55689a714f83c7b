#pragma once
// The command line of the batch program:
//   extract DRAWING [-o CELLS.tsv|.csv|.xlsx] [--csv-encoding NAME] [--layout NAME] [--window X1 Y1 X2 Y2]
//           [--tolerance T] [--encoding NAME] [--merged]
//   apply DRAWING EDITED.tsv|.csv|.xlsx -o OUT [--layout NAME] [--window X1 Y1 X2 Y2] [--tolerance T]
//         [--encoding NAME] [--tsv-encoding NAME | --csv-encoding NAME] [--dry-run]
//   harvest [--layout NAME] [--window X1 Y1 X2 Y2] [--tolerance T] [--encoding NAME] [--jobs N] [--timeout S]
//           [--csv-encoding NAME] [--resume] -o REGISTER.xlsx|.csv DRAWING... | --list FILE
//   harvest --merge PART.xlsx|.csv... -o REGISTER.xlsx|.csv
//   push REGISTER.xlsx|.csv [--dry-run] [--jobs N] [--timeout S] [--layout NAME] [--window X1 Y1 X2 Y2]
//        [--tolerance T] [--encoding NAME] [--csv-encoding NAME] [--resume] (--in-place | -o FOLDER)
#include "standin/drawing/bounds.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::standin {

struct BatchArguments {
    enum class Command { Extract, Apply, Harvest, Push } command = Command::Extract;
    std::string drawing;
    std::string edited;
    std::string output; // apply: the drawing; extract: the cells' file, standard output when empty; harvest: the
                        // register; push: the folder
    std::optional<std::string> layout; // the tab whose space is picked: "Model" (the default) or a layout's name
    std::optional<Box> window;
    std::optional<double> tolerance;         // positive and finite
    std::optional<std::string> encoding;     // as given; checked when the drawing is read
    std::optional<std::string> tsvConverter; // of the edited TSV; examined when not given
    std::optional<std::string> csvConverter; // of a CSV file: written as UTF-8 with a byte order mark, examined
                                             // when read, when not given
    bool dryRun = false;                     // apply, push: say what would change, write nothing
    std::vector<std::string> drawings;       // harvest: the drawings; push: the register
    std::string listFile;                    // harvest: a file naming more drawings, one a line
    std::optional<int> jobs;                 // harvest, push: drawings at once; the processors when none
    std::optional<double> timeout;           // harvest, push: seconds a drawing may take
    bool inPlace = false;                    // push: replace each drawing instead of writing to the folder -o
    bool merge = false;                      // harvest: join the registers given instead of reading drawings
    bool resume = false;                     // harvest, push: skip the drawings an interrupted run has done
    bool merged = false;                     // extract, apply: a merged field's text in its top-left cell alone
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char kBatchUsage[];

// Throws UsageError with what is wrong.
BatchArguments parseBatchArguments(const std::vector<std::string>& args);

} // namespace qv::standin

#pragma once
// The command line of the batch program:
//   extract DRAWING [-o CELLS.tsv|.csv|.xlsx] [--csv-encoding NAME] [--window X1 Y1 X2 Y2] [--tolerance T]
//           [--encoding NAME]
//   apply DRAWING EDITED.tsv|.csv|.xlsx -o OUT [--window X1 Y1 X2 Y2] [--tolerance T] [--encoding NAME]
//         [--tsv-encoding NAME | --csv-encoding NAME] [--dry-run]
#include "standin/drawing/bounds.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::standin {

struct BatchArguments {
    enum class Command { Extract, Apply } command = Command::Extract;
    std::string drawing;
    std::string edited;
    std::string output; // apply: the drawing; extract: the cells' file, standard output when empty
    std::optional<Box> window;
    std::optional<double> tolerance;         // positive and finite
    std::optional<std::string> encoding;     // as given; checked when the drawing is read
    std::optional<std::string> tsvConverter; // of the edited TSV; examined when not given
    std::optional<std::string> csvConverter; // of a CSV file: written as UTF-8 with a byte order mark, examined
                                             // when read, when not given
    bool dryRun = false;                     // apply: say what would change, write nothing
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char kBatchUsage[];

// Throws UsageError with what is wrong.
BatchArguments parseBatchArguments(const std::vector<std::string>& args);

} // namespace qv::standin

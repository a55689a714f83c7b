#pragma once
// A drawing register: the table of every drawing of an archive in one file, with what is needed to write edits
// back safely. A workbook (.xlsx) has a first sheet "index", one row per drawing (path, SHA-256 of the file as it
// was read, status, rows × columns, message, the name of its sheet), then one sheet per drawing that was read,
// holding its data cells from A1. A CSV file has one record per non-empty cell, "file,sha256,row,column,text"
// after a header line; rows and columns count the data cells from 1. Both then hold how the table was picked
// (window, tolerance, encoding): index columns after "sheet", or fields after "text" of every record.
#include "standin/batch/tsv.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::standin {

// The status of a drawing in a register.
extern const char kRead[];       // "read": its table is in the register
extern const char kUnreadable[]; // "unreadable": no DXF drawing could be read from the file
extern const char kNoTable[];    // "no table": the drawing was read, but no table was found
extern const char kTimedOut[];   // "timed out"
extern const char kFailed[];     // "failed": the reader stopped

// How the harvest picked a drawing's table, as the register holds it. Each is empty when the register does not say
// (a register written before they were kept, or a value a person cleared); the push's own options apply then.
struct PickSettings {
    std::string window;    // "X1 Y1 X2 Y2", or "all" for the whole drawing
    std::string tolerance; // the tolerance the form used
    std::string encoding;  // the name given, or "auto" when the reader decided
    std::string layout;    // the tab picked in: "Model" or a layout's name
    bool operator==(const PickSettings& other) const {
        return window == other.window && tolerance == other.tolerance && encoding == other.encoding &&
               layout == other.layout;
    }
    bool operator!=(const PickSettings& other) const { return !(*this == other); }
};

struct RegisterEntry {
    std::string path;
    std::string sha256; // of the file's bytes, in lower-case hex; empty when it could not be read
    std::string status = kRead;
    std::string message;
    TsvRows cells;                // the data cells, when read
    std::vector<int> widthPixels; // the grid's column widths, when read
    std::string sheet;            // the sheet of a workbook register that holds the cells
    PickSettings pick;
};

class RegisterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error; // "FILE: reason"
};

// Writes the register as replaceFile does, in the format its name ends with (.xlsx or .csv).
void writeRegister(const std::string& path, const std::vector<RegisterEntry>& entries,
                   const std::optional<std::string>& csvEncoding);

// The entries of a register file. A CSV register knows only the drawings with a non-empty cell, each with the
// cells it lists (rows and columns up to the last one listed).
std::vector<RegisterEntry> readRegister(const std::string& path, const std::optional<std::string>& csvEncoding);

bool namesRegister(const std::string& path); // .xlsx or .csv

} // namespace qv::standin

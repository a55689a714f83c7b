#pragma once
// One drawing, its automation host and the main window's form over it: the tool's pipeline without a window,
// picking by window.
#include "app/zarn_vnt_form.h"
#include "standin/automation/drawing_automation.h"
#include "standin/batch/headless_desktop.h"
#include "standin/batch/tsv.h"
#include "standin/drawing/bounds.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace qv::standin {

class BatchFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BatchTable {
public:
    // window: what the pick takes, everything when none; tolerance: the form's, its own when none; layout: the
    // tab whose space the pick takes, the model when none. The form's messages and error reports go to err.
    BatchTable(Drawing drawing, std::optional<Box> window, std::optional<double> tolerance, std::ostream& err,
               const std::optional<std::string>& layout = std::nullopt);

    // Runs 取得 and throws BatchFailure when it fails or finds no table, or when the drawing has no layout of the
    // name given; its log goes to err.
    void acquire(std::ostream& err);
    // merged: each merged field's text in its top-left cell and its other cells empty, as a spreadsheet shows
    // merged cells; otherwise every lattice cell's own text.
    TsvRows dataCells(bool merged = false) const;
    // The same cells written as TSV straight from the grid.
    void writeDataCells(std::ostream& out, bool merged = false) const;
    // The merged fields in data cells (rows and columns from 0).
    std::vector<GridRect> mergedCells() const;
    std::vector<int> dataColumnWidths() const; // in pixels, as the grid shows them
    // Throws BatchFailure when the rows do not have the table's shape. merged: the rows have the shape
    // dataCells(true) writes; a merged field whose other cells are all empty takes its top-left cell's text, and
    // its other cells leave the texts they hide alone (a field with text in another cell is read cell by cell).
    // Otherwise every cell is read as its own, as dataCells() writes them.
    void putDataCells(const TsvRows& rows, bool merged = false);
    // Runs 更新; gives its log lines and whether every cell went through.
    bool update(std::vector<UString>& log);

    // The cells 更新 has yet to write (before it runs) or could not write (after), row by row.
    struct CellChange {
        int row = 0;
        int col = 0;
        PendingState state = PendingState::Unchanged;
        UString before; // the text the drawing holds
        UString after;  // the text of the cell
        UString reason; // why it failed or is not written, or what else its tooltip says of it
    };
    std::vector<CellChange> pendingChanges() const;
    // One line for a cell: its state, where, the drawing's text against the cell's, and the reason of a failure:
    // changed Row= 3, Col= 2: "ﾅｯﾄ M10" → "ﾅｯﾄ M12"
    static std::string describe(const CellChange& change, PendingState state, const UString& reason = {});
    PendingState stateOf(int col, int row) const { return form_.Pending.state(col, row); }
    // The main window's grid as 取得 filled it: its cells, fields and notes.
    const StringGrid& grid() const { return form_.StringGrid1; }

    const Drawing& drawing() const { return drawing_; }
    // The tolerance as the form holds it: the one given, else the form's own.
    std::string toleranceText() const { return toUtf8(form_.Edit1.Text()); }

private:
    Drawing drawing_;
    std::optional<std::string> layout_;
    std::optional<SpaceIndex> space_; // none: the drawing has no layout named layout_
    std::optional<Box> window_;
    DrawingAutomationServer server_;
    HeadlessPlatform platform_;
    MemorySettings settings_;
    NoWindows windows_;
    TzarnVNTForm form_;
};

} // namespace qv::standin

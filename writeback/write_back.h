#pragma once
// The update: every difference between the grid and the texts read becomes an edit of the drawing. A changed
// cell rewrites its text, an emptied cell erases it, and text typed into a cell without one becomes a copy of
// the nearest reference text of the same column, placed in that cell as the reference stands in its own
// (writeback/new_text_position.h) and moved inside the cell where the cell has room for it.
#include "base/log_sink.h"
#include "grid/string_grid.h"
#include "host/automation.h"
#include "table/drawing_records.h"
#include "writeback/reference_text.h"
#include "writeback/text_fit.h"
#include "writeback/text_index.h"

#include <functional>
#include <memory>
#include <optional>

namespace qv {

struct WriteBackCounts {
    int edits = 0;
    int additions = 0;
    int deletions = 0;
    bool regenerate = false;
};

class WriteBack {
public:
    WriteBack(StringGrid& grid, DrawingData& data, LogSink log);
    // index: one of data.TextList that the caller keeps beyond the update; the update keeps it in step.
    WriteBack(StringGrid& grid, DrawingData& data, TextIndex& index, LogSink log);

    int FindTextIndex(std::int64_t id) const { return index_.find(id); }
    int ColSpanIndex(double x) const;
    int RowSpanIndex(double y) const;
    // The qualifying text of the column (writeback/reference_text.h) nearest to row, the upper one of two as near;
    // none when no text qualifies. The text nearest to where the new one goes is the one most like it: a title
    // block puts texts of other sizes into the other parts of a column.
    std::optional<ReferenceText> FindReferenceText(int col, int row) const;
    // The same among the paragraph texts of the column only, when paragraphOnly.
    std::optional<ReferenceText> FindReferenceText(int col, int row, bool paragraphOnly) const;

    // Walks the data cells row by row; beforeCell runs before each cell (progress, pending events). Failures of
    // one cell are logged and confined to it.
    WriteBackCounts run(host::Document& document, const std::function<void()>& beforeCell);

    // Each cell's outcome, for a view that shows what is still to be written: told after every cell, and
    // before that of a cell whose write failed, with the reason the log gives, or of a cell written with a
    // warning.
    std::function<void(int col, int row)> afterCell;
    std::function<void(int col, int row, const UString& reason)> onCellFailed;
    std::function<void(int col, int row, const UString& warning)> onCellWarned;

private:
    void rewrite(host::Document& document, int col, int row, std::int64_t id, const UString& text,
                 WriteBackCounts& counts);
    void rewriteMText(host::Document& document, int col, int row, int k, const UString& text, WriteBackCounts& counts);
    void rewriteTableCell(host::Document& document, int col, int row, int k, const UString& text,
                          WriteBackCounts& counts);
    void erase(host::Entity& entity, int col, int row, int k, WriteBackCounts& counts);
    void create(host::Document& document, int col, int row, const UString& text, WriteBackCounts& counts);
    // A copy of a paragraph text, its content the new text under the reference's whole-content formatting.
    void createMText(host::Document& document, int col, int row, const UString& text, const ReferenceText& reference,
                     WriteBackCounts& counts);
    // Keeps a new text made from a copy of its reference.
    void adoptNewText(TVntText record, host::Entity& copy, int col, int row, bool& appended, WriteBackCounts& counts);
    // Takes back what a failed new text left (its record, its copy in the drawing) and logs the failure.
    void abandonNewText(host::Entity* copy, bool appended, int col, int row, UString failure);
    // Moves a new text inside its cell where it fits, but over the edges it may reach over; false when it does
    // not fit.
    bool fitIntoCell(host::Text& text, int alignment, int col, int row, unsigned mayCross, Point& anchor);
    // The side edges of its cell the reference text reaches over: a text of a field that spans several columns
    // reaches over the lattice's inner column edges, and so may its copies. A row's edges are kept to: a text
    // reaching into the row above or below is a text out of its place.
    unsigned sideEdgesCrossedByReference(host::Text& reference, const ReferenceText& cell);
    // Warns when a rewritten text reaches over an edge of its cell it did not reach over before.
    void checkExtent(host::Text& text, const std::optional<Extent>& before, int col, int row);
    void checkGrowth(const std::optional<Extent>& before, const std::optional<Extent>& after, int col, int row);
    // Marks TextList entry k as erased.
    void forget(int k);
    // Whether the next acquisition finds the text in cell (col, row).
    bool anchoredIn(host::Text& text, int col, int row);
    // Where a copy of the reference typed into cell (col, row) is anchored; z is always 0.
    Point newTextAnchor(const ReferenceText& reference, int col, int row) const;
    void logCell(int col, int row, const UString& message);
    void warnCell(int col, int row, const UString& warning);
    // A text a single-line text cannot hold (writeback/single_line_text.h).
    void refuse(int col, int row);

    StringGrid& grid_;
    DrawingData& data_;
    LogSink log_;
    std::unique_ptr<TextIndex> ownIndex_;
    TextIndex& index_;
};

} // namespace qv

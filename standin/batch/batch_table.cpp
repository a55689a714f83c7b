/*
 * Presses the form's buttons from code and carries texts between its grid, where data cells count
 * from 1 behind a header row and column, and table rows that count from 0. acquire comes first,
 * because it fills the grid that the other methods read and edit. putDataCells then places edited
 * texts in the grid, pendingChanges lists the cells that differ from the drawing, and update runs
 * the handler that writes them. The form holds the state between these calls. Errors show in the
 * platform's flag and the memo: acquire turns them into a BatchFailure, update into a false
 * result.
 */
#include "standin/batch/batch_table.h"

#include "standin/drawing/window_pick.h"
#include "text/portable_width_mapping.h"
#include "writeback/text_fit.h"

#include <algorithm>
#include <charconv>

namespace qv::standin {

// Member order matters: space_ is looked up in drawing_, since the parameter has already been
// moved from. The pick callback captures this, so the object must stay at its address while
// server_ can call it.
BatchTable::BatchTable(Drawing drawing, std::optional<Box> window, std::optional<double> tolerance, std::ostream& err,
                       const std::optional<std::string>& layout)
    : drawing_(std::move(drawing)), layout_(layout),
      space_(layout ? spaceOfLayout(drawing_.layouts, fromUtf8(*layout)) : std::optional(kModelSpace)), window_(window),
      server_(drawing_,
              [this](const Selectable&) {
                  return std::optional(pickByWindow(drawing_, window_, space_.value_or(kModelSpace)));
              }),
      platform_(err), form_(FormServices{platform_, settings_, server_, windows_, portableWidthMapping()}) {
    form_.FormCreate();
    if (tolerance) {
        // The shortest text that reads back as the same number.
        char text[32];
        // to_chars writes no terminating null, so the length comes from the end pointer. The
        // shortest form of a double takes at most 24 characters, which fits the 32 here.
        const auto end = std::to_chars(text, text + sizeof text, *tolerance).ptr;
        form_.Edit1.setText(ascii(std::string_view(text, static_cast<std::size_t>(end - text))));
    }
}

void BatchTable::acquire(std::ostream& err) {
    // space_ can be empty only when a layout name was given, so *layout_ has a value here. The
    // constructor leaves this failure to acquire.
    if (!space_) {
        std::string names = toUtf8(kModelLayoutName);
        for (const Layout& layout : drawing_.layouts)
            names += ", " + toUtf8(layout.name);
        throw BatchFailure("the drawing has no layout named \"" + *layout_ + "\" (it has " + names + ")");
    }
    form_.dispatch([this] { form_.Button1Click(); });
    // The log is copied before the checks below, so that its lines reach err even when acquire
    // throws.
    for (const UString& line : form_.Memo1.Lines())
        err << toUtf8(line) << '\n';
    if (platform_.errorReported())
        throw BatchFailure("the table could not be read");
    // An enabled Button2 is the sign that a table was found; a run without a reported error can
    // still end without one.
    if (!form_.Button2.Enabled())
        throw BatchFailure("no table was found among the picked lines and texts");
}

TsvRows BatchTable::dataCells(bool merged) const {
    TsvRows rows;
    const StringGrid& grid = form_.StringGrid1;
    for (int r = 1; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int c = 1; c < grid.ColCount(); ++c)
            rows.back().push_back(merged ? grid.shownText(c, r) : grid.cell(c, r));
    }
    return rows;
}

void BatchTable::writeDataCells(std::ostream& out, bool merged) const {
    const StringGrid& grid = form_.StringGrid1;
    // Both counts include the header line, so they must be at least 1: a count of 0 would give -1,
    // which turns into a huge size_t.
    writeTsv(out, static_cast<std::size_t>(grid.RowCount() - 1), static_cast<std::size_t>(grid.ColCount() - 1),
             [&](std::size_t row, std::size_t column) -> const UString& {
                 const int c = static_cast<int>(column) + 1, r = static_cast<int>(row) + 1;
                 return merged ? grid.shownText(c, r) : grid.cell(c, r);
             });
}

std::vector<GridRect> BatchTable::mergedCells() const {
    std::vector<GridRect> cells;
    for (const MergedRegion& region : form_.StringGrid1.mergedRegions()) {
        const GridRect& r = region.cells;
        // Right and Bottom are inclusive, so all four sides move by one: grid columns 2 to 4
        // become data columns 1 to 3.
        cells.push_back({r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1});
    }
    return cells;
}

std::vector<int> BatchTable::dataColumnWidths() const {
    std::vector<int> widths;
    for (int c = 1; c < form_.StringGrid1.ColCount(); ++c)
        widths.push_back(form_.StringGrid1.colWidth(c));
    return widths;
}

void BatchTable::putDataCells(const TsvRows& rows, bool merged) {
    StringGrid& grid = form_.StringGrid1;
    const auto wantedRows = static_cast<std::size_t>(grid.RowCount() - 1);
    const auto wantedCols = static_cast<std::size_t>(grid.ColCount() - 1);
    // Both shape checks run before the grid is touched, so a throw leaves it as it was, and the
    // lookups with r - 1 and c - 1 below stay within rows.
    if (rows.size() != wantedRows)
        throw BatchFailure("the edited table has " + std::to_string(rows.size()) + " rows; the drawing's has " +
                           std::to_string(wantedRows));
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].size() != wantedCols)
            throw BatchFailure("row " + std::to_string(r + 1) + " of the edited table has " +
                               std::to_string(rows[r].size()) + " cells; the drawing's table has " +
                               std::to_string(wantedCols) + " columns");
    // One change for the whole table: the form brings what it keeps per cell up to date once, for the cells
    // whose text differs, not once for every cell written.
    // Cells of the lattice a merged field's text does not come from keep their texts: in the merged shape they
    // are empty, and an empty cell would erase the texts they hide.
    std::vector<std::pair<int, int>> kept;
    std::vector<std::pair<std::pair<int, int>, const UString*>> fieldTexts;
    for (const MergedRegion& region : merged ? grid.mergedRegions() : std::vector<MergedRegion>()) {
        const GridRect& f = region.cells;
        bool othersEmpty = true;
        for (int r = f.Top; r <= f.Bottom && othersEmpty; ++r)
            for (int c = f.Left; c <= f.Right && othersEmpty; ++c)
                othersEmpty = (c == f.Left && r == f.Top) ||
                              rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)].empty();
        // A field with text in another cell is left out of kept, so the general loop below writes
        // its cells one by one.
        if (!othersEmpty)
            continue;
        for (int r = f.Top; r <= f.Bottom; ++r)
            for (int c = f.Left; c <= f.Right; ++c)
                kept.push_back({c, r});
        // The text may belong to a lattice cell other than the top-left one. With a field over
        // columns 2 to 3 of row 1 and textCol 3, rows[0][1] goes to grid cell (3, 1) and cell (2,
        // 1) keeps its text. The pointer refers into rows, which outlives its use.
        fieldTexts.push_back({{region.textCol, region.textRow},
                              &rows[static_cast<std::size_t>(f.Top - 1)][static_cast<std::size_t>(f.Left - 1)]});
    }
    // binary_search needs this order; both sides hold pairs of column, then row.
    std::sort(kept.begin(), kept.end());
    grid.beginUpdate();
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < wantedCols; ++c) {
            const std::pair<int, int> cell{static_cast<int>(c + 1), static_cast<int>(r + 1)};
            if (!std::binary_search(kept.begin(), kept.end(), cell))
                grid.setCell(cell.first, cell.second, rows[r][c]);
        }
    for (const auto& [cell, text] : fieldTexts)
        grid.setCell(cell.first, cell.second, *text);
    grid.endUpdate();
}

std::vector<BatchTable::CellChange> BatchTable::pendingChanges() const {
    const StringGrid& grid = form_.StringGrid1;
    const DrawnTexts drawn = form_.drawnTexts();
    std::vector<CellChange> changes;
    for (int r = 1; r < grid.RowCount(); ++r) {
        for (int c = 1; c < grid.ColCount(); ++c) {
            const PendingState state = form_.Pending.state(c, r);
            if (state == PendingState::Unchanged)
                continue;
            // An id of 0 means that no drawing object stands behind the cell, so its earlier text
            // is given as empty.
            const std::int64_t id = grid.object(c, r);
            const UString* before = id != 0 ? drawn.find(id) : nullptr;
            changes.push_back(
                {r, c, state, before ? *before : UString(), grid.cell(c, r), form_.Pending.reason(grid, drawn, c, r)});
        }
    }
    return changes;
}

namespace {

const char* stateName(PendingState state) {
    switch (state) {
    case PendingState::Changed:
        return "changed";
    case PendingState::Erased:
        return "erased";
    case PendingState::Added:
        return "added";
    case PendingState::Failed:
        return "failed";
    case PendingState::Refused:
        return "refused";
    case PendingState::Unchanged:
        break;
    }
    return "unchanged";
}

} // namespace

// state and reason are passed separately from change because apply prints a change planned before
// the update with the outcome known only after it; change.state and change.reason are not read
// here.
std::string BatchTable::describe(const CellChange& change, PendingState state, const UString& reason) {
    std::string line = std::string(stateName(state)) + " Row= " + std::to_string(change.row) +
                       ", Col= " + std::to_string(change.col) + ": \"" + toUtf8(change.before) + "\" → \"" +
                       toUtf8(change.after) + '"';
    if (!reason.empty())
        line += " (" + toUtf8(reason) + ')';
    return line;
}

bool BatchTable::update(std::vector<UString>& log) {
    // The memo still holds the lines from acquire. Counting them first lets the log start at the
    // new ones, which relies on the click only appending.
    const std::size_t before = form_.Memo1.Lines().size();
    form_.dispatch([this] { form_.Button2Click(); });
    const auto& lines = form_.Memo1.Lines();
    log.assign(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    bool allCells = !platform_.errorReported();
    // A cell's line tells of a text not written, but for the warning of a text written across its cell's edges.
    const UString overflow = kOverflowWarning;
    // Only lines that begin with "Row= " count against the result, unless they end with the
    // overflow warning. The length test must come first: on a shorter line the subtraction would
    // wrap around and compare would throw.
    for (const UString& line : log)
        allCells = allCells && (line.rfind(u"Row= ", 0) != 0 ||
                                (line.size() >= overflow.size() &&
                                 line.compare(line.size() - overflow.size(), overflow.size(), overflow) == 0));
    return allCells;
}

} // namespace qv::standin

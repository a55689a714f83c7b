#pragma once
// The table view of a table object of a stand-in drawing.
#include "host/automation.h"
#include "standin/drawing/drawing.h"

namespace qv::standin {

class TableObject : public host::Table {
public:
    TableObject(Drawing& drawing, EntityId id) : drawing_(drawing), id_(id) {}

    int Rows() override;
    int Columns() override;
    // A cell of a merged range other than its top-left one holds no text of its own.
    UString GetText(int row, int col) override;
    // A text written into any cell of a merged range goes into the range's top-left cell, which holds its text.
    void SetText(int row, int col, const UString& text) override;
    bool IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) override;
    Point InsertionPoint() override;
    double GetRowHeight(int row) override;
    double GetColumnWidth(int col) override;
    host::TableReading readTable() override;

private:
    const TableShape& live();
    void requireCell(const TableShape& table, int row, int col);
    // The range the cell lies in: the cell alone unless it is part of a merged one.
    host::CellRange rangeOf(const TableShape& table, int row, int col);

    Drawing& drawing_;
    EntityId id_;
};

} // namespace qv::standin

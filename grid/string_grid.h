#pragma once
// The string grid as the handlers see it: cells with a text and a 64-bit object reference, fixed rows and
// columns, column widths and row heights, the selection between an anchor and the cursor, and the
// notifications the handlers rely on. Views only paint it and feed it input.
//
// Input entry points, called by the grid widget with cell coordinates (-1 for a position on no cell):
//   keyPress(key, shift)        a typed character (UTF-16 unit; 8 Backspace, 13 Enter, 27 Escape), also when the
//                               cell editor has the focus; returns what the editor should insert, 0 for nothing.
//                               The character is the one Windows produces: Ctrl with a letter gives its control
//                               code (Ctrl+V gives 22), Ctrl+Enter gives 10, Ctrl+Space gives 32
//   keyDown(keyCode, shift, repeated)  every key press (vk:: codes), repeated when the key is held down: the
//                               window's onKeyDown first (first presses only), then navigation and F2, which opens
//                               the editor; false when the key is not the grid's (the open editor then uses it:
//                               Left, Right, Home and End move its caret; Ctrl+Tab leaves the grid for the next
//                               control). With Shift the navigation keys but Tab extend the selection from its
//                               anchor.
//   keyUp(keyCode, shift)       every key release, also those the open editor had
//   mouseDown / mouseMove / mouseUp (button, shift, col, row)
//   doubleClick()               the second press of a double click, in place of its mouseDown
//   compositionStarted()        an input method's first composition on the grid (see below)
//   editorTextChanged(text)     the user changed the open editor's text; false when refused, and the widget then
//                               shows EditorText() again
//   undoEditor()                the editor's one-step undo (a second request re-applies the change)
//   setVisibleCells(cols, rows) how many non-fixed columns and rows the view shows whole; used to keep the
//                               cursor in view
//   drawCell(col, row, rect, state)  after the grid's own drawing of a cell: what to paint over it
// They run the window's handlers, so the widget calls them through TzarnVNTForm::dispatch. After a change the
// view reads everything again, the editor's state and text included: the program may have rewritten the cell
// the editor shows.
#include "base/geometry.h"
#include "base/listeners.h"
#include "base/ustring.h"
#include "grid/grid_input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qv {

// Lattice cells that the drawing shows as one field: painted as one cell, selected, entered and edited through
// its top-left cell. The text stays in the lattice cell that holds it (textCol, textRow), so that a write goes to
// the text that cell was read from; the other cells of the field keep what they hold and take no input.
struct MergedRegion {
    GridRect cells;
    int textCol = 0;
    int textRow = 0;
    friend bool operator==(const MergedRegion&, const MergedRegion&) = default;
};

struct GridCell {
    UString text;
    std::int64_t object = 0;
};

class StringGrid {
public:
    static constexpr int kDefaultColWidth = 40;
    static constexpr int kDefaultRowHeight = 20;

    StringGrid(int colCount = 5, int rowCount = 5);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Cells that stay keep their content; a fixed count that no longer fits is lowered to count - 1.
    void setColCount(int count);
    void setRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    // Must be below the column (row) count; larger values are lowered to count - 1.
    void setFixedCols(int count);
    void setFixedRows(int count);

    bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_; }
    // Outside the grid a read gives an empty cell and a write is dropped: remembered coordinates may outlive
    // the table they were taken in.
    const UString& cell(int col, int row) const;
    void setCell(int col, int row, const UString& text);
    std::int64_t object(int col, int row) const;
    void setObject(int col, int row, std::int64_t object);
    // A remark on the cell that is not its text (the drawing's texts it hides); views mark a cell that has one
    // and show it on hovering. Emptied with the cells; CopyGrid leaves it behind, as it belongs to the drawing
    // the grid was filled from.
    const UString& cellNote(int col, int row) const;
    void setCellNote(int col, int row, const UString& note);
    // Empties every cell, fixed ones included.
    void clearCells();
    // How many cells of the column in rows 1 and below hold an object id: kept current so that painting does
    // not rescan columns.
    int objectCountBelowRow0(int col) const;
    // Changes whenever an object id of the column changes (a resize or clearCells counts as a change of every
    // column): what is worked out from a column's ids is kept until its stamp moves on.
    std::uint64_t objectStamp(int col) const;

    // Fields of more than one cell, inside the data cells and apart from each other (others are dropped), with
    // their text cells inside them. Resizing or emptying the grid forgets them: they belong to one table. The
    // cursor and the selection's anchor move to the top-left cell of a field they lie in.
    void setMergedRegions(std::vector<MergedRegion> regions);
    const std::vector<MergedRegion>& mergedRegions() const { return regions_; }
    // The field the cell belongs to; null for a cell of its own.
    const MergedRegion* regionAt(int col, int row) const;
    // The cell whose text (col, row) shows and takes: itself outside fields, a field's text cell for the field's
    // top-left cell; false for the other cells of a field, which show nothing of their own.
    bool textCellOf(int& col, int& row) const;
    // What a view shows in the cell, as textCellOf finds it.
    const UString& shownText(int col, int row) const;

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Cursor moves: the selection notification first, the move (closing an open editor), the new cell alone
    // selected, then the click notification. Setting the value the cursor already has does nothing.
    void setCol(int col);
    void setRow(int row);
    // Both coordinates in one cursor move, for a move whose steps one at a time would pass through a field.
    void moveCursorTo(int col, int row);
    // A cell the cursor stands on: outside fields, or a field's top-left cell. Walks through the cells (Tab,
    // Enter) pass the other cells of a field, so that each field is visited once.
    bool isCursorCell(int col, int row) const;
    GridRect Selection() const;
    // Anchor on the top-left, cursor on the bottom-right cell, both kept inside the grid; no notification, no
    // scrolling. An editor open on another cell than the new cursor closes.
    void setSelection(const GridRect& rect);
    DrawState drawStateOf(int col, int row) const;

    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    void setLeftCol(int col);
    void setTopRow(int row);
    int VisibleCols() const { return visibleCols_; }
    int VisibleRows() const { return visibleRows_; }

    // The cell editor: always on the current cell while open.
    bool EditorMode() const { return editorOpen_; }
    const UString& EditorText() const { return editorText_; }
    // True while the editor shows a text it loaded or restored and the user has not typed since: a view then
    // selects the whole text, so that what is typed replaces it.
    bool EditorTextLoaded() const { return editorOpen_ && !editorTyping_; }
    // Opening loads the cell's text through onGetEditText; closing reports the text through onSetEditText.
    void showEditor();
    void hideEditor();

    // Input entry points (see the top of this file).
    char16_t keyPress(char16_t key, ShiftState shift);
    bool keyDown(std::uint16_t keyCode, ShiftState shift, bool repeated = false);
    void keyUp(std::uint16_t keyCode, ShiftState shift);
    void mouseDown(MouseButton button, ShiftState shift, int col, int row);
    void mouseMove(ShiftState shift, int col, int row);
    void mouseUp(MouseButton button, ShiftState shift, int col, int row);
    void doubleClick();
    // An input method begins composing text while the grid has the focus: the editor opens on the current cell
    // with its text loaded and selected, so that the composition shows in the cell and its committed text
    // replaces the cell's text as typed text does. The committed text then goes through keyPress unit by unit.
    void compositionStarted();
    bool editorTextChanged(const UString& text);
    // False when there is no editor to ask: none has been opened since the grid was made.
    bool undoEditor();
    void setVisibleCells(int cols, int rows);
    std::optional<CellOverpaint> drawCell(int col, int row, const PixelRect& rect, DrawState state);
    CellPending cellPending(int col, int row) const;
    // What a view shows when the pointer rests on the cell: why its update failed, then its note.
    UString cellTip(int col, int row) const;

    // Repainting is held back between these; the last endUpdate tells the views once.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return updateLock_ > 0; }

    // Handlers of the owning window.
    std::function<void(int col, int row, bool& canSelect)> onSelectCell;
    std::function<void()> onClick;
    // The editor loads a cell (it opens, or the program rewrote the cell it shows); text may be changed.
    std::function<void(int col, int row, UString& text)> onGetEditText;
    // After each change of the editor's text (already stored in the cell) and when the editor closes.
    std::function<void(int col, int row, const UString& text)> onSetEditText;
    std::function<void(char16_t& key, ShiftState shift)> onKeyPress;
    // A key goes down (not its repeats); setting the key to 0 consumes it.
    std::function<void(std::uint16_t& keyCode, ShiftState shift)> onKeyDown;
    std::function<void(std::uint16_t& keyCode, ShiftState shift)> onKeyUp;
    std::function<void(MouseButton button, ShiftState shift, int col, int row)> onMouseDown;
    std::function<void(ShiftState shift, int col, int row)> onMouseMove;
    std::function<void(MouseButton button, ShiftState shift, int col, int row)> onMouseUp;
    std::function<void(int col, int row)> onFixedCellClick;
    std::function<void()> onDblClick;
    std::function<std::optional<CellOverpaint>(int col, int row, const PixelRect& rect, DrawState state)> onDrawCell;
    std::function<CellPending(int col, int row)> onCellPending;
    // While it answers true, input may not change any cell text: the editor neither opens nor takes changes, and
    // key-up (the range shortcuts) does not reach the window.
    std::function<bool()> refuseChanges;

    // The owner's account of which cells changed, for what it keeps per cell beside them: told at once, also
    // between beginUpdate and endUpdate, of each cell whose text, object or note became different, and of the
    // whole grid, fixed cells included, when the grid is resized or emptied. Views are told later, and only that
    // something changed.
    std::function<void(const GridRect& cells)> onCellsChanged;

    // Views: told that something they show changed, for as long as they keep the handle.
    [[nodiscard]] Subscription subscribe(std::function<void()> listener) { return views_.add(std::move(listener)); }
    // Something the views show that the owner keeps beside the cells (onCellPending, onDrawCell) changed while no
    // cell did: they are told as for a change of the cells.
    void ownerStateChanged() { changed(); }
    // Moves on with every change views are told of, but those that only scroll or move the cursor and the
    // selection: while it stays, a view may move the picture it shows and repaint only the cells whose
    // selection or cursor changed.
    std::uint64_t lookStamp() const { return lookStamp_; }

protected:
    // keepAnchor: the selection grows or shrinks from the anchor to the new cell instead of becoming that cell.
    void moveCurrent(int col, int row, bool keepAnchor = false);
    // looks: something besides the scroll position, the cursor and the selection may have changed.
    void changed(bool looks = true);

private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col);
    }
    // Gives the grid the shape; with cellsOf, a grid of that shape, the grid shares that grid's cells instead of
    // making cells of its own, which it would only drop for them.
    void resize(int colCount, int rowCount, const StringGrid* cellsOf = nullptr);
    // The cells to change, no longer shared with another grid.
    std::vector<GridCell>& ownCells();
    // Takes the texts and objects of a grid of the same size, telling of each cell that becomes different.
    void shareCells(const StringGrid& source);
    friend void CopyGrid(const StringGrid& source, StringGrid& destination);
    void cellChanged(int col, int row) {
        if (onCellsChanged)
            onCellsChanged({col, row, col, row});
    }
    void everyCellChanged() {
        if (onCellsChanged)
            onCellsChanged({0, 0, colCount_ - 1, rowCount_ - 1});
    }
    void keepCursorInside();
    void dropStrandedEditor();
    bool editsRefused() const { return refuseChanges && refuseChanges(); }
    bool isFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
    void loadEditor();
    // Stores the editor's text into its cell without reloading the editor, then reports the change.
    void storeEditorText();
    void scrollToCursor();
    bool moveByKey(std::uint16_t keyCode, ShiftState shift, int& col, int& row) const;
    // The top-left cell of the field the cell lies in.
    void toRegionStart(int& col, int& row) const;
    // The cell the editor works on for a cursor on (col, row): a field's text cell for any cell of the field.
    void editCellOf(int& col, int& row) const;
    bool editsCursorCell(int col, int row) const;
    void forgetRegions();

    int colCount_;
    int rowCount_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    // Shared by the grids copied from one another until one of them changes a cell: the form keeps a copy of
    // the table as last written, and a table of hundreds of thousands of cells should not cost twice its size
    // before anything is edited.
    std::shared_ptr<std::vector<GridCell>> cells_;
    // By cell index: a note is the rare cell's, and each cell giving it room would grow the table by half.
    std::unordered_map<std::size_t, UString> notes_;
    std::vector<int> objectCounts_;
    std::vector<std::uint64_t> objectStamps_;
    std::uint64_t lastObjectStamp_ = 0;
    std::vector<MergedRegion> regions_;
    // Per cell: its field's index in regions_, or -1; empty while there are no fields.
    std::vector<int> regionOf_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int col_ = 1;
    int row_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    int leftCol_ = 1;
    int topRow_ = 1;
    int updateLock_ = 0;
    bool changedWhileLocked_ = false;
    std::uint64_t lookStamp_ = 0;
    int visibleCols_ = 1;
    int visibleRows_ = 1;

    bool editorCreated_ = false;
    bool editorOpen_ = false;
    int editorCol_ = 0;
    int editorRow_ = 0;
    UString editorText_;
    UString editorUndoText_;
    // The user has changed the text since it was loaded or since the last undo.
    bool editorTyping_ = false;

    // Where the left button went down, to tell a click on a fixed cell from a drag that ends on one.
    int pressCol_ = -1;
    int pressRow_ = -1;

    Listeners views_;
};

// The destination takes the source's row and column counts and every cell's text and object; widths, heights,
// fixed counts and the selection stay the destination's own.
void CopyGrid(const StringGrid& source, StringGrid& destination);

} // namespace qv

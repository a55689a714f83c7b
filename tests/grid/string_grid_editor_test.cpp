/*
 * Drives a small grid through key, mouse, cursor and program calls and checks both its state and
 * the order in which it reports what happened. The RecordingGrid used up to the scrolling tests
 * has data cells in columns 1-3 and rows 1-2 whose texts are their own "column,row". Its log holds
 * strings: "get" when the editor loads a text, "set" with the stored text and the selection at
 * that moment, and "select", "click", "down" and "fixed" with the cell. Where the setup itself
 * logs something, the log is cleared before the step under test.
 */
#include "tests/grid/grid_events.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

using Events = std::vector<std::string>;
constexpr ShiftState kNone{};

TEST(GridEditor, CursorMoveClosesTheEditorWithTheCursorAlreadyOnTheNewCell) {
    RecordingGrid g;
    g.grid.keyPress(u'\r', kNone);
    g.grid.editorTextChanged(u"new");
    g.events.clear();
    g.grid.setCol(3);
    // The new cell is selected first, then the text of the old cell is stored, and the click comes
    // last. While "set" runs the selection still spans both cells, 1,1-3,1; it has shrunk to the
    // new cell by the time setCol returns.
    EXPECT_EQ(g.events, (Events{"select 3,1", "set 1,1 new [1,1-3,1]", "click 3,1"}));
    EXPECT_FALSE(g.grid.EditorMode());
    EXPECT_EQ(g.grid.Selection(), (GridRect{3, 1, 3, 1}));
    EXPECT_EQ(g.grid.cell(1, 1), u"new");
}

TEST(GridEditor, SettingTheCurrentValueDoesNothing) {
    RecordingGrid g;
    g.grid.keyPress(u'\r', kNone);
    g.events.clear();
    // Cell 1,1 is already current. A setter that ran the full move here would close the open
    // editor and report a set.
    g.grid.setCol(1);
    g.grid.setRow(1);
    EXPECT_TRUE(g.events.empty());
    EXPECT_TRUE(g.grid.EditorMode());
}

TEST(GridEditor, EnterOpensAndClosesTheEditor) {
    RecordingGrid g;
    // A result of 0 means that the grid has used the key; a key it leaves alone is returned
    // unchanged.
    EXPECT_EQ(g.grid.keyPress(u'\r', kNone), 0);
    EXPECT_TRUE(g.grid.EditorMode());
    EXPECT_EQ(g.grid.EditorText(), u"1,1");
    g.grid.keyPress(u'\r', kNone);
    EXPECT_FALSE(g.grid.EditorMode());
    // Closing stores the text even though nothing was typed.
    EXPECT_EQ(g.events, (Events{"get 1,1 1,1", "set 1,1 1,1 [1,1-1,1]"}));
}

TEST(GridEditor, TypingOnAClosedCellReplacesItsText) {
    // Backspace counts as typing and leaves an empty text, and the full-width space counts as a
    // character.
    struct Case {
        char16_t key;
        const char16_t* text;
    } cases[] = {{u'x', u"x"}, {u'\b', u""}, {u'　', u"　"}};
    for (const Case& c : cases) {
        RecordingGrid g;
        EXPECT_EQ(g.grid.keyPress(c.key, kNone), 0);
        EXPECT_TRUE(g.grid.EditorMode());
        EXPECT_EQ(g.grid.cell(1, 1), c.text);
        EXPECT_EQ(g.events.front(), "get 1,1 1,1") << "the old text is loaded before it is replaced";
        // One further event follows the load, so the replacement is reported as a single change.
        EXPECT_EQ(g.events.size(), 2u);
    }
}

TEST(GridEditor, TypingIntoAnOpenEditorIsLeftToTheEditor) {
    RecordingGrid g;
    g.grid.showEditor();
    // With the editor open the key comes back unused, and the cell keeps its text until the editor
    // reports a change through editorTextChanged.
    EXPECT_EQ(g.grid.keyPress(u'y', kNone), u'y');
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");
    EXPECT_EQ(g.grid.keyPress(27, kNone), 27);
}

TEST(GridEditor, TheHandlerSeesTheKeyFirstAndMayConsumeIt) {
    RecordingGrid g;
    // The key is passed by reference: setting it to 0 consumes it, and another value is typed in
    // its place, so w arrives as Q.
    g.grid.onKeyPress = [](char16_t& key, ShiftState) { key = key == u'q' ? 0 : u'Q'; };
    EXPECT_EQ(g.grid.keyPress(u'q', kNone), 0);
    EXPECT_FALSE(g.grid.EditorMode());
    g.grid.keyPress(u'w', kNone);
    EXPECT_EQ(g.grid.cell(1, 1), u"Q");
}

TEST(GridEditor, ProgramWriteReloadsOnlyTheCellTheEditorShows) {
    RecordingGrid g;
    g.grid.showEditor();
    g.grid.editorTextChanged(u"typed");
    g.events.clear();
    // The editor shows cell 1,1, so a write to 2,1 causes no reload.
    g.grid.setCell(2, 1, u"other");
    EXPECT_TRUE(g.events.empty());
    g.grid.setCell(1, 1, u"program");
    EXPECT_EQ(g.events, (Events{"get 1,1 program"}));
    EXPECT_EQ(g.grid.EditorText(), u"program");
    EXPECT_TRUE(g.grid.undoEditor());
    EXPECT_EQ(g.grid.cell(1, 1), u"program") << "a reload leaves nothing to undo";
}

TEST(GridEditor, UndoIsOneStepAndASecondRequestReappliesIt) {
    RecordingGrid g;
    EXPECT_FALSE(g.grid.undoEditor()) << "no editor has been opened yet";
    g.grid.showEditor();
    // Two changes in a row form one step, since the text to go back to remains the one from
    // opening.
    g.grid.editorTextChanged(u"1,1a");
    g.grid.editorTextChanged(u"1,1ab");
    g.events.clear();
    // Undo in effect swaps the shown text with the remembered one: 1,1ab becomes 1,1, and the next
    // request brings 1,1ab back. Both swaps are reported as a set.
    EXPECT_TRUE(g.grid.undoEditor());
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1") << "one step back to the text the editor opened with";
    EXPECT_TRUE(g.grid.EditorTextLoaded());
    EXPECT_TRUE(g.grid.undoEditor());
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1ab");
    EXPECT_EQ(g.events, (Events{"set 1,1 1,1 [1,1-1,1]", "set 1,1 1,1ab [1,1-1,1]"}));

    g.grid.hideEditor();
    g.events.clear();
    // The request still returns true after hiding, but neither the cell nor the log changes.
    EXPECT_TRUE(g.grid.undoEditor()) << "a closed editor still exists";
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1ab");
    EXPECT_TRUE(g.events.empty());
}

TEST(GridEditor, RefusedEditsLeaveCellsAlone) {
    RecordingGrid g;
    bool refuse = true;
    // The callback is asked at the time of the edit, so flipping the flag takes effect at once.
    g.grid.refuseChanges = [&] { return refuse; };
    // The refused character is still reported as used.
    EXPECT_EQ(g.grid.keyPress(u'x', kNone), 0);
    g.grid.keyPress(u'\r', kNone);
    EXPECT_FALSE(g.grid.EditorMode());
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");

    refuse = false;
    // The editor is opened while changes are allowed, and only then are they refused, which tests
    // the edit paths of an editor that is already open. The key now gives 0, where an editable one
    // would get the character back.
    g.grid.showEditor();
    refuse = true;
    EXPECT_EQ(g.grid.keyPress(u'x', kNone), 0);
    EXPECT_FALSE(g.grid.editorTextChanged(u"changed"));
    g.grid.keyPress(u'\r', kNone);
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");
}

TEST(GridEditor, SelectionSetterIsSilentClampsAndClosesAnEditorLeftBehind) {
    RecordingGrid g;
    g.grid.showEditor();
    g.events.clear();
    // The far corner is cut to 3,2, the last data cell, and the cursor goes there. No select or
    // click is reported; the one event is the store made by closing the editor, and it already
    // sees the new selection.
    g.grid.setSelection({1, 1, 9, 9});
    EXPECT_EQ(g.grid.Selection(), (GridRect{1, 1, 3, 2}));
    EXPECT_EQ(g.grid.Col(), 3);
    EXPECT_EQ(g.grid.Row(), 2);
    EXPECT_FALSE(g.grid.EditorMode());
    EXPECT_EQ(g.events, (Events{"set 1,1 1,1 [1,1-3,2]"}));
}

TEST(GridEditor, ShrinkingTheGridUnderTheEditorClosesIt) {
    RecordingGrid g;
    g.grid.setSelection({3, 2, 3, 2});
    g.grid.showEditor();
    // Two columns leave column 1 as the sole data column, so the cursor moves from 3,2 to 1,2 and
    // the next typed character lands there.
    g.grid.setColCount(2);
    EXPECT_FALSE(g.grid.EditorMode());
    g.grid.keyPress(u'z', kNone);
    EXPECT_EQ(g.grid.cell(1, 2), u"z");
}

TEST(GridMouse, PressMovesTheCursorBeforeTheHandlerAndOnTheCurrentCellOpensTheEditor) {
    RecordingGrid g;
    g.grid.mouseDown(MouseButton::Left, kNone, 2, 2);
    // The press handler runs last, so it finds the cursor already on the pressed cell.
    EXPECT_EQ(g.events, (Events{"select 2,2", "click 2,2", "down 2,2"}));
    g.events.clear();
    g.grid.mouseDown(MouseButton::Left, kNone, 2, 2);
    EXPECT_TRUE(g.grid.EditorMode());
    // The cursor does not move, so there is no select; the editor's load takes its place.
    EXPECT_EQ(g.events, (Events{"get 2,2 2,2", "click 2,2", "down 2,2"}));
    g.events.clear();
    // A right press reaches the handler but does not select the cell.
    g.grid.mouseDown(MouseButton::Right, kNone, 3, 1);
    EXPECT_EQ(g.events, (Events{"down 3,1"}));
}

TEST(GridMouse, FixedCellClickNeedsPressAndReleaseOnTheSameFixedCell) {
    RecordingGrid g;
    // The three pairs of press and release are on the same fixed cell, on two different fixed
    // cells, and on the same data cell. Just the first pair gives "fixed".
    g.grid.mouseDown(MouseButton::Left, kNone, 2, 0);
    g.grid.mouseUp(MouseButton::Left, kNone, 2, 0);
    g.grid.mouseDown(MouseButton::Left, kNone, 0, 1);
    g.grid.mouseUp(MouseButton::Left, kNone, 0, 2);
    g.grid.mouseDown(MouseButton::Left, kNone, 2, 1);
    g.grid.mouseUp(MouseButton::Left, kNone, 2, 1);
    EXPECT_EQ(g.events, (Events{"down 2,0", "fixed 2,0", "down 0,1", "select 2,1", "click 2,1", "down 2,1"}));
}

TEST(GridEditor, TypingAfterAnUndoBeginsTheNextStep) {
    RecordingGrid g;
    g.grid.showEditor();
    g.grid.editorTextChanged(u"a");
    // A second request at this point would bring "a" back. The typing that follows starts a new
    // step instead, with 1,1 as the text to return to.
    g.grid.undoEditor();
    g.grid.editorTextChanged(u"1,1x");
    g.grid.editorTextChanged(u"1,1xy");
    // The flag is true after opening with F2 and after an undo, and typing clears it.
    EXPECT_FALSE(g.grid.EditorTextLoaded());
    g.grid.undoEditor();
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");
}

TEST(GridKeys, ControlCharactersOfKeysAreNeverTyped) {
    // DEL comes with Delete on X11; C1 controls with some dead keys and input methods.
    for (const char16_t key : {char16_t{0x7F}, char16_t{0x80}, char16_t{0x9F}, char16_t{27}, char16_t{9}}) {
        RecordingGrid g;
        // An unused key comes back as it was. Enter and Backspace are control characters too, but
        // they have their own handling, tested above.
        EXPECT_EQ(g.grid.keyPress(key, kNone), key);
        EXPECT_FALSE(g.grid.EditorMode()) << int(key);
        EXPECT_EQ(g.grid.cell(1, 1), u"1,1") << int(key);
    }
    RecordingGrid g;
    // 0xA0 is the first code after the C1 range 0x80-0x9F.
    EXPECT_EQ(g.grid.keyPress(0xA0, kNone), 0) << "a no-break space is text";
    EXPECT_EQ(g.grid.cell(1, 1), u"\u00A0");
}

TEST(GridKeys, F2OpensTheEditorAndLeavesTheCaretKeysToIt) {
    RecordingGrid g;
    g.grid.setSelection({2, 1, 2, 1});
    EXPECT_TRUE(g.grid.keyDown(vk::F2, {}));
    EXPECT_TRUE(g.grid.EditorMode());
    EXPECT_TRUE(g.grid.EditorTextLoaded());
    // False tells the caller that the grid did not use the key, so the editor can move its caret
    // with it. The column stays at 2 instead of going to 3.
    EXPECT_FALSE(g.grid.keyDown(vk::End, {}));
    EXPECT_EQ(g.grid.Col(), 2);
    EXPECT_TRUE(g.grid.keyDown(vk::F2, {})) << "a second F2 keeps the editor open";
    EXPECT_TRUE(g.grid.EditorMode());
}

TEST(GridKeys, KeyDownHandlerSeesFirstPressesOnlyAndMayConsumeThem) {
    RecordingGrid g;
    std::vector<std::uint16_t> seen;
    g.grid.onKeyDown = [&](std::uint16_t& key, ShiftState) {
        seen.push_back(key);
        if (key == vk::Down)
            key = 0;
    };
    EXPECT_TRUE(g.grid.keyDown(vk::Down, {}));
    EXPECT_EQ(g.grid.Row(), 1) << "a consumed key does not move";
    EXPECT_TRUE(g.grid.keyDown(vk::Right, {}));
    // The third argument marks an auto-repeat. It moves the cursor from column 2 to 3 without
    // calling the handler, so seen holds Right once.
    EXPECT_TRUE(g.grid.keyDown(vk::Right, {}, true));
    EXPECT_EQ(g.grid.Col(), 3) << "a held key still moves on each repeat";
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{vk::Down, vk::Right}));
}

TEST(GridKeys, NavigationKeysMoveTheCursorOnce) {
    // The data cells span 1,1 to 3,2, which sets the stops and the wraps in the table.
    struct Case {
        const char* name;
        int fromCol, fromRow;
        std::uint16_t key;
        ShiftState shift;
        int col, row;
    } cases[] = {
        {"down", 1, 1, vk::Down, {}, 1, 2},
        {"down at the bottom", 1, 2, vk::Down, {}, 1, 2},
        {"up stops below the fixed row", 1, 1, vk::Up, {}, 1, 1},
        {"left stops at the fixed column", 1, 1, vk::Left, {}, 1, 1},
        {"tab", 2, 1, vk::Tab, {}, 3, 1},
        {"tab wraps to the next row", 3, 1, vk::Tab, {}, 1, 2},
        {"tab wraps to the first cell", 3, 2, vk::Tab, {}, 1, 1},
        {"shift tab wraps to the last cell", 1, 1, vk::Tab, {.Shift = true}, 3, 2},
        {"end", 1, 1, vk::End, {}, 3, 1},
        {"ctrl end", 1, 1, vk::End, {.Ctrl = true}, 3, 2},
        {"ctrl home", 3, 2, vk::Home, {.Ctrl = true}, 1, 1},
        {"page down by the visible rows", 1, 1, vk::PageDown, {}, 1, 2},
    };
    for (const Case& c : cases) {
        RecordingGrid g;
        g.grid.setSelection({c.fromCol, c.fromRow, c.fromCol, c.fromRow});
        g.events.clear();
        // A navigation key counts as handled even when the cursor cannot go further, as with down
        // at the bottom.
        EXPECT_TRUE(g.grid.keyDown(c.key, c.shift)) << c.name;
        EXPECT_EQ(g.grid.Col(), c.col) << c.name;
        EXPECT_EQ(g.grid.Row(), c.row) << c.name;
        const bool moved = c.col != c.fromCol || c.row != c.fromRow;
        // A move reports one select and one click. More events would mean that a wrap was done as
        // two moves, such as the column and then the row.
        EXPECT_EQ(g.events.size(), moved ? 2u : 0u) << c.name;
    }
}

// Shift with a navigation key grows the selection from where it began, as in a spreadsheet; the cursor moves with
// the notifications of any move. Shift+Tab walks back instead, and Ctrl+Tab is not the grid's.
TEST(GridKeys, ShiftWithNavigationKeysExtendsTheSelection) {
    const ShiftState shift{.Shift = true};
    // In "back over the anchor" the cursor goes to columns 2, 3, 2 and 1 and then stops at the
    // fixed column, so the selection shrinks to the starting cell.
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        ShiftState shift;
        GridRect selection;
    } cases[] = {
        {"shift right, shift down", {vk::Right, vk::Down}, shift, {1, 1, 2, 2}},
        {"back over the anchor", {vk::Right, vk::Right, vk::Left, vk::Left, vk::Left}, shift, {1, 1, 1, 1}},
        {"shift end", {vk::End}, shift, {1, 1, 3, 1}},
        {"ctrl shift end", {vk::End}, {.Shift = true, .Ctrl = true}, {1, 1, 3, 2}},
        {"shift page down", {vk::PageDown}, shift, {1, 1, 1, 2}},
        {"shift tab walks back", {vk::Tab}, shift, {3, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        RecordingGrid g;
        g.grid.setSelection({1, 1, 1, 1});
        for (std::uint16_t key : c.keys)
            EXPECT_TRUE(g.grid.keyDown(key, c.shift)) << c.name;
        EXPECT_EQ(g.grid.Selection(), c.selection) << c.name;
    }
    RecordingGrid g;
    g.grid.setSelection({2, 2, 2, 2});
    g.grid.keyDown(vk::Up, shift);
    // The starting cell 2,2 is now the bottom end, and the rectangle is still given from top to
    // bottom.
    EXPECT_EQ(g.grid.Selection(), (GridRect{2, 1, 2, 2}));
    EXPECT_EQ(g.grid.Row(), 1) << "the cursor is the moving end";
    EXPECT_EQ(g.events, (std::vector<std::string>{"select 2,1", "click 2,1"}));
    EXPECT_FALSE(g.grid.keyDown(vk::Tab, {.Ctrl = true}));
    EXPECT_FALSE(g.grid.keyDown(vk::Tab, {.Shift = true, .Ctrl = true}));
}

TEST(GridKeys, CaretKeysBelongToAnOpenEditor) {
    RecordingGrid g;
    g.grid.showEditor();
    EXPECT_FALSE(g.grid.keyDown(vk::Right, {}));
    EXPECT_FALSE(g.grid.keyDown(vk::Home, {}));
    EXPECT_EQ(g.grid.Col(), 1);
    // Down is not a caret key here: the grid takes it, and leaving the cell closes the editor.
    EXPECT_TRUE(g.grid.keyDown(vk::Down, {}));
    EXPECT_FALSE(g.grid.EditorMode());
    // Delete is left to the caller even with the editor closed.
    EXPECT_FALSE(g.grid.keyDown(vk::Delete, {}));
}

TEST(GridScrolling, MovesKeepTheCursorInViewButTheSelectionSetterDoesNot) {
    StringGrid grid(10, 10);
    grid.setVisibleCells(3, 2);
    // With three visible columns, bringing 6 to the right edge gives 6 - 3 + 1 = 4 as the left
    // column. For the row below it is 9 - 2 + 1 = 8.
    grid.setCol(6);
    EXPECT_EQ(grid.LeftCol(), 4);
    grid.setRow(9);
    EXPECT_EQ(grid.TopRow(), 8);
    // Column 2 lies left of the view, so it becomes the left column itself.
    grid.setCol(2);
    EXPECT_EQ(grid.LeftCol(), 2);
    // The cursor goes to 9,9, outside the visible part, and the view does not follow.
    grid.setSelection({1, 1, 9, 9});
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_EQ(grid.TopRow(), 8);
}

TEST(GridScrolling, UnfreezingBringsTheFormerlyFixedColumnsAndRowsBackIntoView) {
    StringGrid grid(10, 10);
    grid.setVisibleCells(9, 9);
    grid.setFixedCols(3);
    grid.setFixedRows(3);
    // The view may not begin inside the fixed columns, so it is pushed to 3, the first free one.
    EXPECT_EQ(grid.LeftCol(), 3);
    grid.setFixedCols(1);
    grid.setFixedRows(1);
    EXPECT_EQ(grid.LeftCol(), 1);
    EXPECT_EQ(grid.TopRow(), 1);

    grid.setLeftCol(5);
    grid.setFixedCols(2);
    EXPECT_EQ(grid.LeftCol(), 5) << "a view scrolled away stays where it is";
}

} // namespace
} // namespace qv::testing

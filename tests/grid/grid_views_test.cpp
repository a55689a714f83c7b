// Two views of one grid (the main window and another window showing the same table) are both told of every
// change; a view that is gone is told nothing.
#include "grid/string_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv::testing {
namespace {

TEST(GridViews, EveryViewHearsUntilItsHandleIsDropped) {
    StringGrid grid;
    int first = 0;
    int second = 0;
    Subscription firstView = grid.subscribe([&] { ++first; });
    std::optional<Subscription> secondView = grid.subscribe([&] { ++second; });

    grid.setCell(1, 1, u"a");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the second view must not replace the first";

    secondView.reset();
    grid.setCell(1, 1, u"b");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    firstView.reset();
    grid.setCell(1, 1, u"c");
    EXPECT_EQ(first, 2);
}

TEST(GridViews, AViewClosedByAnotherDuringTheSameChangeIsNotCalled) {
    StringGrid grid;
    int closedCalls = 0;
    Subscription closed;
    Subscription closer = grid.subscribe([&] { closed.reset(); });
    closed = grid.subscribe([&] { ++closedCalls; });
    grid.setCell(1, 1, u"a");
    EXPECT_EQ(closedCalls, 0);
}

// The owner keeps a state per cell beside the grid and derives again only the cells it is told of, so a change
// it is not told of leaves a stale state, and one it is told of needlessly costs it work.
TEST(GridViews, TheOwnerHearsAtOnceWhichCellsChanged) {
    struct Case {
        const char* what;
        std::function<void(StringGrid&)> change;
        std::vector<GridRect> told;
    };
    const std::vector<Case> cases = {
        {"a new text", [](StringGrid& g) { g.setCell(2, 1, u"b"); }, {{2, 1, 2, 1}}},
        {"the same text", [](StringGrid& g) { g.setCell(1, 1, u"a"); }, {}},
        {"a new object", [](StringGrid& g) { g.setObject(1, 2, 9); }, {{1, 2, 1, 2}}},
        {"the same object", [](StringGrid& g) { g.setObject(1, 1, 7); }, {}},
        {"a new note", [](StringGrid& g) { g.setCellNote(3, 2, u"n"); }, {{3, 2, 3, 2}}},
        {"typing in the editor, then closing it",
         [](StringGrid& g) {
             g.setSelection({2, 2, 2, 2});
             g.showEditor();
             g.editorTextChanged(u"t");
             g.editorTextChanged(u"ty");
             g.hideEditor();
         },
         {{2, 2, 2, 2}, {2, 2, 2, 2}}},
        {"the editor's undo",
         [](StringGrid& g) {
             g.setSelection({1, 1, 1, 1});
             g.showEditor();
             g.editorTextChanged(u"ab");
             g.undoEditor();
         },
         {{1, 1, 1, 1}, {1, 1, 1, 1}}},
        {"emptied", [](StringGrid& g) { g.clearCells(); }, {{0, 0, 3, 2}}},
        {"resized", [](StringGrid& g) { g.setRowCount(5); }, {{0, 0, 3, 4}}},
        {"resized to its own size", [](StringGrid& g) { g.setColCount(4); }, {}},
        {"scrolled and selected",
         [](StringGrid& g) {
             g.setSelection({1, 1, 3, 2});
             g.setTopRow(2);
         },
         {}},
    };
    for (const Case& c : cases) {
        StringGrid grid(4, 3);
        grid.setCell(1, 1, u"a");
        grid.setObject(1, 1, 7);
        std::vector<GridRect> told;
        grid.onCellsChanged = [&](const GridRect& cells) { told.push_back(cells); };
        c.change(grid);
        EXPECT_EQ(told, c.told) << c.what;
    }

    StringGrid grid(4, 3);
    int viewCalls = 0;
    std::vector<GridRect> told;
    grid.onCellsChanged = [&](const GridRect& cells) { told.push_back(cells); };
    const Subscription view = grid.subscribe([&] { ++viewCalls; });
    grid.beginUpdate();
    grid.setCell(3, 2, u"z");
    EXPECT_EQ(told, (std::vector<GridRect>{{3, 2, 3, 2}})) << "the owner is told inside an update bracket";
    EXPECT_EQ(viewCalls, 0);
    grid.endUpdate();
    EXPECT_EQ(viewCalls, 1);
}

// A view may move the picture it shows and repaint only the selection's cells while the look stamp stays; any
// change that alters a cell's look must move it on, also inside beginUpdate and endUpdate.
TEST(GridViews, OnlyScrollsAndCursorMovesKeepTheLookStamp) {
    struct Case {
        const char* what;
        std::function<void(StringGrid&)> change;
        bool keepsLook;
    };
    const Case cases[] = {
        {"top row", [](StringGrid& g) { g.setTopRow(2); }, true},
        {"left column", [](StringGrid& g) { g.setLeftCol(2); }, true},
        {"selection",
         [](StringGrid& g) {
             g.setSelection({1, 1, 2, 2});
         },
         true},
        {"cursor key", [](StringGrid& g) { g.keyDown(vk::Down, {}); }, true},
        {"visible cells", [](StringGrid& g) { g.setVisibleCells(1, 1); }, true},
        {"text", [](StringGrid& g) { g.setCell(1, 1, u"x"); }, false},
        {"text while held back",
         [](StringGrid& g) {
             g.beginUpdate();
             g.setCell(2, 2, u"x");
             g.setTopRow(2);
             g.endUpdate();
         },
         false},
        {"note", [](StringGrid& g) { g.setCellNote(1, 1, u"n"); }, false},
        {"width", [](StringGrid& g) { g.setColWidth(1, 7); }, false},
        {"height", [](StringGrid& g) { g.setRowHeight(1, 7); }, false},
        {"fixed rows", [](StringGrid& g) { g.setFixedRows(2); }, false},
        {"owner's state", [](StringGrid& g) { g.ownerStateChanged(); }, false},
        {"editor opens", [](StringGrid& g) { g.showEditor(); }, false},
        {"a cursor move closes a changed editor",
         [](StringGrid& g) {
             g.showEditor();
             g.editorTextChanged(u"y");
             const auto stamp = g.lookStamp();
             g.setRow(2);
             EXPECT_NE(g.lookStamp(), stamp);
         },
         false},
    };
    for (const Case& c : cases) {
        StringGrid grid(4, 4);
        const auto stamp = grid.lookStamp();
        c.change(grid);
        EXPECT_EQ(grid.lookStamp() == stamp, c.keepsLook) << c.what;
    }
}

TEST(GridViews, AHandleThatOutlivesItsGridIsHarmless) {
    Subscription handle;
    {
        auto grid = std::make_unique<StringGrid>();
        handle = grid->subscribe([] {});
    }
    handle.reset();
    SUCCEED();
}

} // namespace
} // namespace qv::testing

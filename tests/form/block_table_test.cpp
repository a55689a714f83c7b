// A title block drawn as a block reference: its definition holds the ruling (drawn turned a quarter back and at
// half size, so that only a reference turned and scaled right puts it upright), two of its columns through a
// nested block, and the row captions; its attributes hold the values. Placed, the table has 3 columns by 3 rows
// between x 200, 240, 280, 320 and y 130, 120, 110, 100. One single-line text of the drawing's own lies in the
// last column.
#include "tests/support/form_fixture.h"

#include "writeback/block_texts.h"

#include <gtest/gtest.h>

#include <numbers>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;
// Turns are in radians and a positive one is counterclockwise, as the placed table shows. The
// frame's reference turns by plus this and the two nested columns by minus this.
constexpr double kQuarter = std::numbers::pi / 2;

// Where the block holds the point (x, y) of the upright table: turned back a quarter and halved, off its origin.
Point inBlock(double x, double y) {
    // The reference undoes this map: it takes off the base point (10, 5), doubles, turns a quarter
    // and moves to (200, 100). For (40, 0) this gives (10, -15); off the base that is (0, -20),
    // doubled (0, -40), turned (40, 0), and placed (240, 100), the foot of the second column line.
    return {10 + y / 2, 5 - x / 2, 0};
}

// The base FormFixture is constructed before the members, so grid can bind to the form's own grid
// in its initializer. Cells are addressed column first and from 1, while the log lines name the
// row first.
struct BlockTableTest : FormFixture, ::testing::Test {
    StringGrid& grid = form.StringGrid1;
    host::ObjectId frame = 0, name = 0, material = 0, quantity = 0, number = 0, hidden = 0, remark = 0;
    host::ObjectId caption = 0;

    BlockTableTest() {
        // A column line of the upright table, drawn up and half as long, laid down by its reference.
        drawing.defineBlock(u"COLUMN", {0, 0, 0}, {drawing.addLine({0, 0, 0}, {0, 7.5, 0})});
        // Corners of the upright outline, 120 wide and 30 high. The polyline lists each corner
        // once, so its closed flag supplies the fourth side, from d back to a.
        const Point a = inBlock(0, 0), b = inBlock(120, 0), c = inBlock(120, 30), d = inBlock(0, 30);
        // Placed at (202, 122), in the first cell of the top row. The id is kept so that a test
        // can check that an update leaves the definition's text as it was.
        caption = drawing.addText(u"名称", 0, inBlock(2, 22), {});
        drawing.defineBlock(
            u"FRAME", {10, 5, 0},
            {drawing.addPolyline({a[0], a[1], b[0], b[1], c[0], c[1], d[0], d[1]}, true),
             drawing.addLine(inBlock(0, 10), inBlock(120, 10)), drawing.addLine(inBlock(0, 20), inBlock(120, 20)),
             drawing.addInsert(u"COLUMN", inBlock(40, 0), 2, 2, -kQuarter),
             drawing.addInsert(u"COLUMN", inBlock(80, 0), 2, 2, -kQuarter), caption,
             drawing.addText(u"材質", 0, inBlock(42, 22), {}), drawing.addEntity(u"AcDbAttributeDefinition")});
        // The attributes below need this id as their owner. Their points are given in the
        // drawing's coordinates, not in the block's, so they do not go through inBlock.
        frame = drawing.addInsert(u"FRAME", {200, 100, 0}, 2, 2, kQuarter);
        name = drawing.addAttribute(frame, u"NAME", u"ボルト", 0, {202, 112, 0}, {});
        material = drawing.addAttribute(frame, u"MAT", u"SS400", 0, {242, 112, 0}, {});
        quantity = drawing.addAttribute(frame, u"QTY", u"4", 1, {296, 112, 0}, {300, 112, 0});
        number = drawing.addAttribute(frame, u"DWG", u"A-001", 0, {202, 102, 0}, {});
        // The last argument makes the attribute invisible. It stands in column 2 of row 3, a cell
        // that must therefore read as empty although an attribute lies there.
        hidden = drawing.addAttribute(frame, u"SECRET", u"hidden", 0, {242, 102, 0}, {}, true);
        remark = drawing.addText(u"備考", 0, {282, 102, 0}, {});
    }

    // Clearing the log after reading leaves the tests with the lines that come after it.
    void acquire() {
        acquireAll();
        form.Memo1.clear();
    }
    // Only for an id that is still in the drawing, as the result of find is dereferenced without a
    // check.
    const host::memory::MemoryEntity& entity(host::ObjectId id) { return *drawing.find(id); }
    // Picks out the messages about single cells, so a test can compare them without the summary
    // line that ends the log.
    Lines cellLines() const {
        Lines lines;
        for (const UString& line : form.Memo1.Lines())
            if (line.starts_with(u"Row="))
                lines.push_back(line);
        return lines;
    }
};

TEST_F(BlockTableTest, TheReferenceGivesItsRulingCaptionsAndVisibleAttributes) {
    acquireAll();
    // The members of the definitions do not count as picked: only the reference and the loose text
    // make up Select = 2. The 8 lines are 4 sides of the outline, 2 row lines and 2 nested column
    // lines; the 7 texts are 1 loose text, 4 visible attributes and 2 captions. The attribute
    // definition adds nothing.
    EXPECT_EQ(
        form.Memo1.Lines(),
        (Lines{u"Select = 2", u"0.000 sec", u"Line = 8, Text = 7",
               u"[取得] 読んだ図形: LINE 0, LWPOLYLINE 0, TEXT 1, MTEXT 0, INSERT 1 (属性 4, ブロック内の LINE 4, "
               u"LWPOLYLINE 1, TEXT 2, MTEXT 0)",
               u"Yoko = 4, Tate = 4"}));
    // Listed row by row, so the indices are the reverse of cell(c, r) and one lower. The blank in
    // the last row is the cell of the invisible attribute.
    const std::vector<std::vector<UString>> expected = {
        {u"名称", u"材質", u""}, {u"ボルト", u"SS400", u"4"}, {u"A-001", u"", u"備考"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(grid.cell(c, r), expected[r - 1][c - 1]) << "row " << r << ", column " << c;
    EXPECT_EQ(grid.object(1, 2), name);
    EXPECT_EQ(grid.object(3, 2), quantity) << "an attribute of alignment 1 is placed by its alignment point";
    EXPECT_LT(grid.object(1, 1), 0) << "a text of the definition is no entity of the drawing's own";
    // Reading fills the cells without recording the values as edits.
    EXPECT_EQ(form.Pending.count(), 0);
}

TEST_F(BlockTableTest, EditEraseAndAdditionLandOnTheAttributesAndTheDrawingsOwnTexts) {
    acquire();
    grid.setCell(1, 2, u"ナット");
    grid.setCell(2, 2, u"");
    grid.setCell(3, 1, u"注記");
    // The column holds a caption of the block and attributes, but no text of the drawing's own to
    // copy, so the addition is refused. Column 3 has such a text, which is why the edit before
    // this one is accepted.
    grid.setCell(2, 3, u"新規");
    grid.setCell(1, 1, u"品名");
    EXPECT_EQ(grid.cellPending(1, 2).state, PendingState::Changed);
    EXPECT_EQ(grid.cellPending(2, 2).state, PendingState::Changed) << "an emptied attribute is kept";
    EXPECT_EQ(grid.cellPending(2, 2).reason, kAttributeEmptied);
    EXPECT_EQ(grid.cellPending(3, 1).state, PendingState::Added) << "copies the drawing's text of the column";
    EXPECT_EQ(grid.cellPending(2, 3).state, PendingState::Refused);
    EXPECT_EQ(grid.cellPending(2, 3).reason, kNoReferenceBesideBlocks);
    EXPECT_EQ(grid.cellPending(1, 1).state, PendingState::Refused);
    EXPECT_EQ(grid.cellPending(1, 1).reason, kBlockTextRefusal);

    const std::size_t before = drawing.ids().size();
    form.Button2Click();
    EXPECT_EQ(entity(name).text, u"ナット");
    EXPECT_EQ(entity(material).text, u"");
    EXPECT_EQ(entity(frame).attributes.size(), 5u) << "no attribute is erased";
    EXPECT_EQ(entity(caption).text, u"名称") << "the block's own text is left";
    EXPECT_EQ(entity(hidden).text, u"hidden");
    ASSERT_EQ(drawing.ids().size(), before + 1);
    // The new entity is last in the list, which holds only because the size check above has shown
    // that exactly one was added.
    const host::memory::MemoryEntity& added = entity(drawing.ids().back());
    EXPECT_EQ(added.name, u"AcDbText");
    EXPECT_EQ(added.text, u"注記");
    // The copied text stands at (282, 102) in row 3. Row 1 is two rows of 10 higher, so y becomes
    // 122 and x stays.
    EXPECT_EQ(added.insertion, (Point{282, 122, 0}));
    EXPECT_EQ(cellLines(), (Lines{u"Row= 1, Col= 1 : " + UString(kBlockTextRefusal),
                                  u"Row= 3, Col= 2 : 参照可能な ObjectID が見つかりません."}));
    // The emptied attribute counts as an edit, not as an erasure. The two refused cells are in
    // none of the three counts.
    EXPECT_EQ(form.Memo1.Lines().back(), u"[更新] 編集 = 2, 追加 = 1, 削除 = 0");
    EXPECT_EQ(grid.cellPending(1, 1).state, PendingState::Refused) << "still not written";

    // Reading again shows what the drawing holds: the refused caption edit gives way to the
    // block's text, while the written values stay. The emptied attribute remains the target of its
    // cell, so the next edit of that cell changes it instead of adding a text.
    acquire();
    EXPECT_EQ(grid.cell(1, 2), u"ナット");
    EXPECT_EQ(grid.cell(2, 2), u"");
    EXPECT_EQ(grid.cell(3, 1), u"注記");
    EXPECT_EQ(grid.cell(1, 1), u"名称");
    grid.setCell(2, 2, u"S45C");
    form.Button2Click();
    EXPECT_EQ(entity(material).text, u"S45C") << "an emptied attribute takes a value again";
}

TEST_F(BlockTableTest, ACellWithACaptionOfTheBlockAndAnAttributeShowsTheAttribute) {
    // The outline is split at x = 10 into two cells. The caption at (1, 7) and the attribute
    // placed at (502, 2) both fall into the left one.
    drawing.defineBlock(u"CELLS", {0, 0, 0},
                        {drawing.addPolyline({0, 0, 20, 0, 20, 10, 0, 10}, true),
                         drawing.addLine({10, 0, 0}, {10, 10, 0}), drawing.addText(u"番号", 0, {1, 7, 0}, {})});
    const host::ObjectId cells = drawing.addInsert(u"CELLS", {500, 0, 0});
    const host::ObjectId value = drawing.addAttribute(cells, u"NO", u"12", 0, {502, 2, 0}, {});
    // Picks the new reference alone, so the fixture's own table stays out of the grid.
    drawing.scriptPick({cells});
    form.Button1Click();
    EXPECT_EQ(grid.cell(1, 1), u"12");
    EXPECT_EQ(grid.object(1, 1), value);
}

TEST_F(BlockTableTest, ABlockThatRefersToItselfIsReadOnce) {
    // The inner reference is made before its block is defined, because the definition takes its id
    // as a member.
    const host::ObjectId loop = drawing.addInsert(u"LOOP", {0, 0, 0});
    drawing.defineBlock(u"LOOP", {0, 0, 0}, {drawing.addLine({0, 0, 0}, {5, 0, 0}), loop});
    drawing.scriptPick({drawing.addInsert(u"LOOP", {100, 0, 0})});
    form.Button1Click();
    // Index 2 is the count line, after the selection and the time. One line means that the inner
    // reference was not expanded again; following it would add a line at each level without end.
    EXPECT_EQ(form.Memo1.Lines()[2], u"Line = 1, Text = 0");
}

} // namespace
} // namespace qv::testing

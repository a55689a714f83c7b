// Table objects (ACAD_TABLE) in a DXF file, in the form of R2000 files (a cell's text in its own groups) and of
// R2007 files on (a value record per cell): read with their merged ranges, written back byte for byte when
// untouched, and an edit rewrites the text groups of that cell alone.
#include "host/host_error.h"
#include "standin/automation/entity_object.h"
#include "standin/drawing/window_pick.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

// Builds a drawing with a three by three ACAD_TABLE and a LINE, reads it, works on the table
// through the host::Table of an EntityObject, and compares what writeDxf gives with the expected
// bytes. An expected file is made by changing an entry of startCells and building the drawing
// again, so input and expected output share one layout. The DxfTable tests run once for each of
// the two forms. The last test makes the same round with a table file from disk and is skipped
// when that file is absent.
enum class Form { OwnGroups, ValueRecord };

// mergeColumns is the width of a merged range and is set on its first cell; the other cells of the
// range are marked covered and hold no text.
struct CellText {
    std::string text;
    int mergeColumns = 1;
    bool covered = false;
    bool hasText = true; // an R2000 cell may leave its group 1 out
};

// The first nine groups are the same in both forms. After them the R2000 form has the text and its
// style groups, the R2007 form a record from CELL_VALUE to ACVALUE_END.
Tags cellTags(Form form, const CellText& cell) {
    Tags tags{{171, "1"},
              {172, "0"},
              {173, cell.covered ? "1" : "0"},
              {174, "0"},
              {175, std::to_string(cell.mergeColumns)},
              {176, "1"},
              {91, "0"},
              {178, "0"},
              {145, "0.0"}};
    const bool empty = cell.text.empty();
    if (form == Form::OwnGroups) {
        // An empty text and an absent one differ: with hasText, group 1 is written with an empty
        // value; without it, the group is missing.
        if (cell.hasText)
            tags.push_back({1, cell.text});
        tags.insert(tags.end(), {{7, "Standard"}, {140, "2.5"}, {170, "5"}});
        return tags;
    }
    // An empty cell has other values in 93 and 90 and no group 1. Group 302 is written either way,
    // so a filled cell holds its text twice and an edit must change both.
    tags.insert(tags.end(),
                {{92, "0"}, {301, "CELL_VALUE"}, {93, empty ? "        3" : "        2"}, {90, empty ? "0" : "4"}});
    if (!empty)
        tags.push_back({1, cell.text});
    tags.insert(tags.end(), {{94, "0"}, {300, ""}, {302, cell.text}, {304, "ACVALUE_END"}});
    return tags;
}

// Three rows of three columns: a title merged over the first row, a row with an empty last cell, a full row.
std::vector<CellText> startCells() {
    // The cells go row by row, so an index is row * 3 + column: "Qty", at row 1 and column 1, is
    // 4. The last cell of row 1 has no group 1 in the R2000 form, which lets a test fill a cell
    // that has no text group yet.
    return {{"Title", 3},          {"", 1, true}, {"", 1, true}, {"Part"},    {"Qty"},
            {"", 1, false, false}, {"Bolt"},      {"4"},         {"\\C1;Nut"}};
}

std::string tableDrawing(Form form, const std::vector<CellText>& cells) {
    // Groups 91 and 92 say three rows and three columns whatever is passed, so nine cells are
    // needed. Heights 8, 6, 6 and widths 30, 20, 25 make the table 20 high and 75 wide, going
    // right and down from (100, 50).
    Tags tags{{0, "ACAD_TABLE"},   {5, "2A"},          {330, "1F"},
              {100, "AcDbEntity"}, {8, "0"},           {100, "AcDbBlockReference"},
              {2, "*T1"},          {10, "100.0"},      {20, "50.0"},
              {30, "0.0"},         {100, "AcDbTable"}, {280, "0"},
              {342, "6B"},         {343, "9D"},        {11, "1.0"},
              {21, "0.0"},         {31, "0.0"},        {90, "22"},
              {91, "3"},           {92, "3"},          {93, "0"},
              {94, "0"},           {95, "0"},          {96, "0"},
              {141, "8.0"},        {141, "6.0"},       {141, "6.0"},
              {142, "30.0"},       {142, "20.0"},      {142, "25.0"}};
    for (const CellText& cell : cells) {
        const Tags more = cellTags(form, cell);
        tags.insert(tags.end(), more.begin(), more.end());
    }
    // A second entity shows that the table's groups end where they should, and serves as an object
    // that has no table.
    tags.insert(tags.end(), {{0, "LINE"}, {5, "2B"}, {8, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "0.0"}});
    return drawingText(form == Form::OwnGroups ? "AC1015" : "AC1032", "ANSI_1252", tags, "30");
}

class DxfTable : public ::testing::TestWithParam<Form> {};

TEST_P(DxfTable, ReadsRowsColumnsMergesAndTextsAndWritesAnUntouchedDrawingByteForByte) {
    const std::string text = tableDrawing(GetParam(), startCells());
    Drawing drawing = readDxf(text, "table.dxf");
    EntityObject object(drawing, 0x2A);
    EXPECT_EQ(object.EntityName(), u"AcDbTable");
    host::Table* table = object.queryTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(EntityObject(drawing, 0x2B).queryTable(), nullptr);
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Columns(), 3);
    EXPECT_EQ(table->InsertionPoint(), (Point{100, 50, 0}));
    EXPECT_EQ(table->GetRowHeight(0), 8.0);
    EXPECT_EQ(table->GetColumnWidth(2), 25.0);
    int minRow = -1, maxRow = -1, minCol = -1, maxCol = -1;
    // The cell asked for is a covered one, and the answer is still the whole range, row 0 and
    // columns 0 to 2. The -1 above is no index, so a value left unset would show.
    EXPECT_TRUE(table->IsMergedCell(0, 2, minRow, maxRow, minCol, maxCol));
    EXPECT_EQ((std::vector<int>{minRow, maxRow, minCol, maxCol}), (std::vector<int>{0, 0, 0, 2}));
    EXPECT_FALSE(table->IsMergedCell(1, 1, minRow, maxRow, minCol, maxCol));
    const host::TableReading reading = table->readTable();
    EXPECT_EQ(reading.texts,
              (std::vector<UString>{u"Title", u"", u"", u"Part", u"Qty", u"", u"Bolt", u"4", u"\\C1;Nut"}));
    EXPECT_EQ(reading.merged, (std::vector<host::CellRange>{{0, 0, 0, 2}}));
    EXPECT_THROW(table->GetText(3, 0), host::HostError);
    EXPECT_EQ(writeDxf(drawing), text);
}

// Each edit is the drawing the same writer would have made with that cell's text: nothing else moves.
TEST_P(DxfTable, AnEditRewritesTheTextGroupsOfThatCellAlone) {
    struct Case {
        const char* what;
        int row, col;
        const char16_t* text;
        std::size_t cell;
    };
    // The last number is the index of the cell whose text should change. It follows from row and
    // column, 2 * 3 + 0 = 6 in the first case, except in the merged title: an edit at column 1
    // lands in cell 0, which holds the text of the range.
    const Case cases[] = {
        {"changed", 2, 0, u"Bolt M8", 6}, {"filled", 1, 2, u"Note", 5},
        {"emptied", 2, 1, u"", 7},        {"through a merged cell", 0, 1, u"Parts", 0},
        {"long", 2, 2, nullptr, 8},
    };
    const std::u16string longText(600, u'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing drawing = readDxf(tableDrawing(GetParam(), startCells()), "table.dxf");
        const UString text = c.text ? UString(c.text) : longText;
        EntityObject(drawing, 0x2A).queryTable()->SetText(c.row, c.col, text);
        std::vector<CellText> expected = startCells();
        expected[c.cell].text = toUtf8(text);
        // In the R2000 form, filling the cell that had no group 1 must add one, while an emptied
        // cell keeps the group with an empty value.
        expected[c.cell].hasText = true;
        std::string written = writeDxf(drawing);
        if (!c.text) {
            // Pieces of 250 characters in group 2, the rest in group 1.
            expected[c.cell].text = "LONG";
            // LONG is a placeholder the builder writes in one piece. The first replacement takes
            // out the nine characters of group 1 and puts in pieces of 250, 250 and 100. In the
            // R2007 form the LONG still left is the display string in group 302, which takes all
            // 600 at once.
            std::string wanted = tableDrawing(GetParam(), expected);
            wanted.replace(
                wanted.find("  1\nLONG\n"), 9,
                dxfText({{2, std::string(250, 'x')}, {2, std::string(250, 'x')}, {1, std::string(100, 'x')}}));
            if (GetParam() == Form::ValueRecord)
                wanted.replace(wanted.find("LONG"), 4, std::string(600, 'x'));
            EXPECT_EQ(written, wanted);
        } else {
            EXPECT_EQ(written, tableDrawing(GetParam(), expected));
        }
        // The title's text is kept in the first cell of its range, so row 0 is looked up at column
        // 0.
        EXPECT_EQ(readDxf(written, "table.dxf").table(0x2A)->cell(c.row, c.row == 0 ? 0 : c.col).content, text);
    }
}

TEST_P(DxfTable, UndoTakesAnEditBackAndTheDrawingWritesAsItWasRead) {
    const std::string text = tableDrawing(GetParam(), startCells());
    Drawing drawing = readDxf(text, "table.dxf");
    EntityObject object(drawing, 0x2A);
    host::Table& table = *object.queryTable();
    table.SetText(1, 0, u"Item");
    EXPECT_TRUE(drawing.modified());
    ASSERT_TRUE(drawing.undo());
    // The table was obtained before the edit and must show the old text again without being
    // fetched anew.
    EXPECT_EQ(table.GetText(1, 0), u"Part");
    EXPECT_EQ(writeDxf(drawing), text);
}

// The host draws the grid without lines inside a merged range, each text centred in its cell, and a window
// picks the table when it holds all of that.
TEST_P(DxfTable, IsDrawnAsItsGridAndTextsAndPickedByAWindowAroundThem) {
    Drawing drawing = readDxf(tableDrawing(GetParam(), startCells()), "table.dxf");
    const std::vector<Shape> pieces = tablePieces(*drawing.table(0x2A));
    std::vector<LineShape> lines;
    std::vector<UString> texts;
    for (const Shape& piece : pieces) {
        if (const auto* line = std::get_if<LineShape>(&piece))
            lines.push_back(*line);
        if (const auto* text = std::get_if<MTextShape>(&piece))
            texts.push_back(text->content);
    }
    // Four horizontal grid lines in three pieces each give 12. Four vertical ones would give 12 as
    // well, less the two at x = 130 and x = 150 inside the title row.
    EXPECT_EQ(lines.size(), 22u) << "12 across, 10 down: none between the title's columns";
    for (const LineShape& line : lines)
        EXPECT_FALSE(line.start[0] == 130 && line.end[0] == 130 && line.start[1] == 50) << "inside the title";
    EXPECT_EQ(texts, (std::vector<UString>{u"Title", u"Part", u"Qty", u"Bolt", u"4", u"\\C1;Nut"}));
    const auto picked = [&](Box window) {
        const std::vector<EntityId> ids = pickByWindow(drawing, window);
        return std::find(ids.begin(), ids.end(), EntityId{0x2A}) != ids.end();
    };
    // The grid spans x from 100 to 175 and y from 30 to 50, so this window clears it by 1 on each
    // side. The next one ends at x = 150 and leaves the last column out.
    EXPECT_TRUE(picked({99, 29, 176, 51}));
    EXPECT_FALSE(picked({99, 29, 150, 51})) << "a window over part of the table";
}

INSTANTIATE_TEST_SUITE_P(BothForms, DxfTable, ::testing::Values(Form::OwnGroups, Form::ValueRecord));

// Binary mode keeps the line ends as they are, which the byte comparison needs. A file that cannot
// be opened gives an empty string, so the caller checks first that it exists.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(DxfTableCorpus, TheSharedTableReadsEditsAndWritesOnlyThatCell) {
    const std::filesystem::path path = std::filesystem::path(QV_CORPUS_DIR) / "ezdxf_acad_table_simple.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the drawing corpus is not beside the project (" << QV_CORPUS_DIR << ")";
    const std::string original = readFile(path);
    Drawing drawing = readDxf(original, path.string());
    const Entity* entity = firstOfType(drawing, u"ACAD_TABLE");
    ASSERT_NE(entity, nullptr);
    EntityObject object(drawing, entity->id);
    host::Table& table = *object.queryTable();
    const host::TableReading reading = table.readTable();
    EXPECT_EQ(reading.rows, 3);
    EXPECT_EQ(reading.columns, 3);
    EXPECT_EQ(reading.texts, (std::vector<UString>{u"Title", u"", u"", u"1", u"2", u"3", u"4", u"5", u"6"}));
    EXPECT_EQ(reading.merged, (std::vector<host::CellRange>{{0, 0, 0, 2}}));
    EXPECT_EQ(reading.insertion, (Point{105, 145, 0}));
    EXPECT_EQ(writeDxf(drawing), original);

    table.SetText(2, 1, u"五");
    const std::string written = writeDxf(drawing);
    // The cell's text and display string, in the entity and in the table's copy among the objects, and the text
    // the table's block draws in the cell.
    std::string expected = original;
    const std::string cell = "  1\n5\n 94\n        0\n300\n\n302\n5\n";
    int copies = 0;
    // Searching on from the same position still ends, because the replacement no longer contains
    // the pattern.
    for (std::size_t at = expected.find(cell); at != std::string::npos; at = expected.find(cell, at), ++copies)
        expected.replace(at, cell.size(), "  1\n\xE4\xBA\x94\n 94\n        0\n300\n\n302\n\xE4\xBA\x94\n");
    EXPECT_EQ(copies, 2);
    // The short pattern could match elsewhere, so the search starts at the block's header, and it
    // comes after the loop, when the table cell's own groups no longer match. A missing header
    // gives npos and so no match, which the assertion catches.
    const std::size_t drawn = expected.find("  1\n5\n", expected.find("*T1\n 70\n"));
    ASSERT_NE(drawn, std::string::npos);
    expected.replace(drawn, 6, "  1\n\xE4\xBA\x94\n");
    EXPECT_EQ(written, expected);
    Drawing readAgain = readDxf(written, "again.dxf");
    const host::TableReading again = EntityObject(readAgain, entity->id).queryTable()->readTable();
    std::vector<UString> texts = reading.texts;
    texts[7] = u"五";
    EXPECT_EQ(again.texts, texts);
}

} // namespace
} // namespace qv::standin

/*
 * Draws four small tables into an in-memory drawing, as single-line texts, paragraph texts, a
 * block reference and a table object, and makes edits in a grid to go with each. A build function
 * ends by scripting a pick of what ids() returns at that point, so anything to be picked must be
 * added before it. The edit functions rely on the cell layout drawn: setCell takes the column
 * first, then the row, both from 1. dumpDrawing turns the drawing into plain text, so that two
 * states can be compared as strings.
 */
#include "tests/wincom/round_drawing.h"

namespace qv::wincom {
namespace {

std::string number(double value) {
    return toUtf8(fixed3(value));
}

std::string point(const Point& p) {
    std::string text = "(";
    text.append(number(p[0])).append(",").append(number(p[1])).append(",").append(number(p[2])).append(")");
    return text;
}

} // namespace

void buildRoundDrawing(host::memory::MemoryDrawing& drawing) {
    // The frame spans x 0 to 20 and y 0 to -15. The lines below cut it at x 10 and at y -5 and
    // -10, so a cell is 10 wide and 5 high, and a text at y -4 lies in the first row.
    drawing.addPolyline({0, 0, 20, 0, 20, -15, 0, -15}, true);
    drawing.addLine({10, 0, 0}, {10, -15, 0});
    drawing.addLine({0, -5, 0}, {20, -5, 0});
    drawing.addLine({0, -10, 0}, {20, -10, 0});
    drawing.addText(u"品名", 0, {1, -4, 0}, {0, 0, 0});
    // The centred text is placed by its second point: 15, -2.5 is the middle of the cell from x 10
    // to 20 and y 0 to -5.
    drawing.addText(u"数量", 1, {11, -4, 0}, {15, -2.5, 0});
    drawing.addText(u"ボルト", 0, {1, -9, 0}, {0, 0, 0});
    drawing.addText(u"12", 2, {16, -9, 0}, {19, -9, 0});
    drawing.addText(u"ﾅｯﾄ\U00020BB7", 0, {1, -14, 0}, {0, 0, 0});
    drawing.scriptPick(drawing.ids());
}

void editRoundGrid(StringGrid& grid) {
    grid.setCell(2, 2, u"15");
    grid.setCell(1, 2, u"");
    grid.setCell(2, 3, u"8 \U0001F529");
}

void buildParagraphRoundDrawing(host::memory::MemoryDrawing& drawing) {
    drawing.addPolyline({0, 0, 20, 0, 20, -15, 0, -15}, true);
    drawing.addLine({10, 0, 0}, {10, -15, 0});
    drawing.addLine({0, -5, 0}, {20, -5, 0});
    drawing.addLine({0, -10, 0}, {20, -10, 0});
    drawing.addText(u"品名", 0, {1, -4, 0}, {0, 0, 0});
    // The number is the attachment, which says what part of the text the point marks: 5 the
    // middle, 1 the top left, 3 the top right. In the content, \P is a paragraph break.
    drawing.addMText(u"{\\fArial|b0|i0;数量}", 5, {15, -2.5, 0});
    drawing.addMText(u"Bolt\\PM10", 1, {1, -6, 0});
    drawing.addText(u"12", 2, {16, -9, 0}, {19, -9, 0});
    drawing.addMText(u"\\C1;\U00020BB7 4", 3, {19, -11, 0});
    drawing.scriptPick(drawing.ids());
}

void editParagraphRoundGrid(StringGrid& grid) {
    // The grid writes the line break as a newline, where the drawing's own notation has \P.
    grid.setCell(1, 2, u"Bolt\nM12");
    grid.setCell(2, 3, u"");
    grid.setCell(1, 3, u"Nut\nM10");
}

void buildBlockRoundDrawing(host::memory::MemoryDrawing& drawing) {
    // COLUMN is defined before FRAME, whose definition inserts it at x 10 as the middle line.
    drawing.defineBlock(u"COLUMN", {0, 0, 0}, {drawing.addLine({0, 0, 0}, {0, -15, 0})});
    drawing.defineBlock(u"FRAME", {0, 0, 0},
                        {drawing.addPolyline({0, 0, 20, 0, 20, -15, 0, -15}, true),
                         drawing.addLine({0, -5, 0}, {20, -5, 0}), drawing.addLine({0, -10, 0}, {20, -10, 0}),
                         drawing.addInsert(u"COLUMN", {10, 0, 0}), drawing.addText(u"品名", 0, {0.5, -4, 0}, {})});
    // Scaled by 2 in x only, the block's width of 20 becomes 40: the frame runs from x 100 to 140
    // and the column line lies at 100 + 2 * 10 = 120. The attributes are given in drawing
    // coordinates, so x 122 is in the second column.
    const host::ObjectId frame = drawing.addInsert(u"FRAME", {100, 50, 0}, 2, 1);
    drawing.addAttribute(frame, u"HEAD", u"数量", 0, {122, 46, 0}, {});
    drawing.addAttribute(frame, u"NAME", u"ボルト", 0, {102, 41, 0}, {});
    drawing.addAttribute(frame, u"QTY", u"12", 2, {136, 41, 0}, {139, 41, 0});
    drawing.addAttribute(frame, u"PART", u"ﾅｯﾄ\U00020BB7", 0, {102, 36, 0}, {});
    drawing.addAttribute(frame, u"SECRET", u"hidden", 0, {122, 36, 0}, {}, true);
    drawing.scriptPick(drawing.ids());
}

void editBlockRoundGrid(StringGrid& grid) {
    grid.setCell(1, 2, u"ナット");
    grid.setCell(2, 2, u"");
    grid.setCell(1, 1, u"部品");
}

void buildTableRoundDrawing(host::memory::MemoryDrawing& drawing) {
    drawing.addLine({0, 0, 0}, {100, 0, 0});
    drawing.addText(u"図番", 0, {1, -5, 0}, {});
    host::memory::MemoryTable table;
    table.rows = 3;
    table.columns = 3;
    // Cells are listed row by row, three to a row: Bolt at index 6 is row 2, column 0, counted
    // from 0. The merge covers row 0 from column 0 to 2, so the two cells after the header stay
    // empty.
    table.cells = {u"{\\fArial|b1;部品表}", u"", u"", u"品名", u"数量", u"", u"Bolt", u"4", u"\\C1;Nut"};
    table.merged = {{0, 0, 0, 2}};
    table.rowHeights = {8, 6, 6};
    table.columnWidths = {30, 20, 25};
    drawing.addTable(std::move(table), {100, 50, 0});
    drawing.scriptPick(drawing.ids());
}

void editTableRoundGrid(StringGrid& grid) {
    // The grid counts from 1: its column 2, row 3 is cell index 2 * 3 + 1 = 7, the 4, and its
    // column 3, row 2 is index 5, which is empty.
    grid.setCell(1, 1, u"部品一覧");
    grid.setCell(2, 3, u"");
    grid.setCell(3, 2, u"備考");
}

std::string dumpDrawing(const host::memory::MemoryDrawing& drawing) {
    std::string dump;
    for (host::ObjectId id : drawing.ids()) {
        const host::memory::MemoryEntity& e = *drawing.find(id);
        dump.append(std::to_string(id)).append(" ").append(toUtf8(e.name));
        if (e.name == u"AcDbText")
            dump.append(" '")
                .append(toUtf8(e.text))
                .append("' ")
                .append(std::to_string(e.alignment))
                .append(" ")
                .append(point(e.insertion))
                .append(" ")
                .append(point(e.alignmentPoint));
        else if (e.name == u"AcDbMText")
            dump.append(" '")
                .append(toUtf8(e.text))
                .append("' ")
                .append(std::to_string(e.attachment))
                .append(" ")
                .append(point(e.insertion))
                .append(" ")
                .append(number(e.height))
                .append(" ")
                .append(number(e.width));
        else if (e.name == u"AcDbLine")
            dump.append(" ").append(point(e.start)).append(" ").append(point(e.end));
        else if (e.name == u"AcDbBlockReference") {
            dump.append(" '")
                .append(toUtf8(e.blockName))
                .append("' ")
                .append(point(e.insertion))
                .append(" ")
                .append(number(e.xScale))
                .append(" ")
                .append(number(e.yScale))
                .append(" ")
                .append(number(e.rotation));
            // Attributes are printed below their reference on indented lines, in the order the
            // reference lists them.
            for (host::ObjectId id : e.attributes) {
                const host::memory::MemoryEntity& a = *drawing.find(id);
                dump.append("\n  ")
                    .append(toUtf8(a.tag))
                    .append(" '")
                    .append(toUtf8(a.text))
                    .append("' ")
                    .append(std::to_string(a.alignment))
                    .append(" ")
                    .append(point(a.insertion))
                    .append(" ")
                    .append(point(a.alignmentPoint))
                    .append(a.invisible ? " invisible" : "");
            }
        } else if (e.name == u"AcDbTable") {
            dump.append(" ").append(point(e.insertion));
            for (const UString& cell : e.table.cells)
                dump.append(" '").append(toUtf8(cell)).append("'");
        } else {
            for (double c : e.coordinates)
                dump.append(" ").append(number(c));
            dump.append(e.closed ? " closed" : " open");
        }
        dump.append("\n");
    }
    return dump;
}

} // namespace qv::wincom

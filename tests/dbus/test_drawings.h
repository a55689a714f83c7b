#pragma once
// Drawings shared by the tool side and the host side of the two-process tests, and a plain-text view of a
// drawing to compare rounds by.
#include "host/memory/memory_drawing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qv::testing {

// A 2 x 3 table of 10 x 10 cells: a closed polyline around it, inner lines, five texts, and cell (2, 3) empty
// so that a text typed there is made from the text above it. "B" is anchored by its alignment point.
inline void drawSmallTable(host::memory::MemoryDrawing& drawing) {
    drawing.addPolyline({0, 0, 20, 0, 20, 30, 0, 30}, true);
    drawing.addLine({10, 0, 0}, {10, 30, 0});
    drawing.addLine({0, 10, 0}, {20, 10, 0});
    drawing.addLine({0, 20, 0}, {20, 20, 0});
    drawing.addText(u"A", 0, {2, 22, 0}, {0, 0, 0});
    drawing.addText(u"B", 1, {0, 0, 0}, {15, 25, 0});
    drawing.addText(u"C", 0, {2, 12, 0}, {0, 0, 0});
    drawing.addText(u"D", 0, {12, 12, 0}, {0, 0, 0});
    drawing.addText(u"E", 0, {2, 2, 0}, {0, 0, 0});
}

// The same ruling captioned with paragraph texts: one with formatting over its whole content, one with a line
// break and formatting inside, and one single-line text; cell (2, 3) empty.
inline void drawParagraphTable(host::memory::MemoryDrawing& drawing) {
    drawing.addPolyline({0, 0, 20, 0, 20, 30, 0, 30}, true);
    drawing.addLine({10, 0, 0}, {10, 30, 0});
    drawing.addLine({0, 10, 0}, {20, 10, 0});
    drawing.addLine({0, 20, 0}, {20, 20, 0});
    drawing.addMText(u"{\\H2;Title}", 1, {2, 28, 0});
    drawing.addText(u"B", 0, {12, 22, 0}, {});
    drawing.addMText(u"two\\P{\\C1;lines}", 1, {2, 18, 0});
    drawing.addMText(u"D", 7, {12, 12, 0});
    drawing.addMText(u"E", 1, {2, 8, 0});
}

// A 2 x 2 table ruled by polylines open and closed, one of them a closed pair of vertices, with polylines of one
// vertex beside it and lines that keep their z; texts anchored through either point.
inline void drawPolylineTable(host::memory::MemoryDrawing& drawing) {
    drawing.addPolyline({0, 20, 10, 20, 20, 20}, false);
    drawing.addPolyline({0, 20, 0, 0, 20, 0}, false);
    drawing.addPolyline({20, 0, 20, 20}, true);
    drawing.addText(u"左", 0, {2, 12, 0}, {0, 0, 0});
    drawing.addPolyline({5, 5}, false);
    drawing.addPolyline({6, 6}, true);
    drawing.addLine({10, 0, 1.5}, {10, 20, 1.5});
    drawing.addLine({0, 10, -2}, {20, 10, -2});
    drawing.addText(u"右", 1, {0, 0, 0}, {18, 12, 0});
    drawing.addText(u"下 2", 2, {8, 2, 0}, {0, 0, 0});
    drawing.addText(u"", 1, {0, 0, 0}, {15, 5, 0});
}

// The small table with entities of classes the acquisition does not read picked between its own.
inline void drawTableWithOtherKinds(host::memory::MemoryDrawing& drawing) {
    drawing.addEntity(u"AcDbCircle");
    drawing.addPolyline({0, 0, 20, 0, 20, 30, 0, 30}, true);
    drawing.addLine({10, 0, 0}, {10, 30, 0});
    drawing.addEntity(u"AcDbHatch");
    drawing.addLine({0, 10, 0}, {20, 10, 0});
    drawing.addLine({0, 20, 0}, {20, 20, 0});
    drawing.addText(u"A", 0, {2, 22, 0}, {0, 0, 0});
    drawing.addEntity(u"AcDb2dPolyline");
    drawing.addText(u"B", 1, {0, 0, 0}, {15, 25, 0});
    drawing.addEntity(u"AcDbXline");
}

// rows x cols cells of 30 x 8 with one text each, ruled by a top and a left segment per cell and the closing
// right and bottom segments: rows * cols texts and about 2 * rows * cols segments.
inline void drawLargeTable(host::memory::MemoryDrawing& drawing, int rows, int cols) {
    const double w = 30, h = 8;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double x = c * w, y = -r * h;
            drawing.addLine({x, y, 0}, {x + w, y, 0});
            drawing.addLine({x, y, 0}, {x, y - h, 0});
            drawing.addText(u"T" + decimal(r * cols + c), 0, {x + 2, y - 6, 0}, {});
        }
        drawing.addLine({cols * w, -r * h, 0}, {cols * w, -(r + 1) * h, 0});
    }
    for (int c = 0; c < cols; ++c)
        drawing.addLine({c * w, -rows * h, 0}, {(c + 1) * w, -rows * h, 0});
}

// The same ruling drawn by a block reference turned half a turn: its definition holds the ruling upside down (one
// column line through a nested block, itself turned) and the caption of cell (1, 1); the reference's attributes
// hold B, C and E, an invisible one lies in cell (2, 2), and F is a single-line text of the drawing's own.
inline void drawBlockTable(host::memory::MemoryDrawing& drawing) {
    constexpr double kHalfTurn = 3.14159265358979323846;
    drawing.defineBlock(u"COLUMN", {0, 0, 0}, {drawing.addLine({0, 0, 0}, {0, 30, 0})});
    drawing.defineBlock(u"FRAME", {0, 0, 0},
                        {drawing.addPolyline({0, 0, -20, 0, -20, -30, 0, -30}, true),
                         drawing.addLine({0, -10, 0}, {-20, -10, 0}), drawing.addLine({0, -20, 0}, {-20, -20, 0}),
                         drawing.addInsert(u"COLUMN", {-10, 0, 0}, 1, 1, kHalfTurn),
                         drawing.addText(u"A", 0, {-2, -22, 0}, {}), drawing.addEntity(u"AcDbAttributeDefinition")});
    const host::ObjectId frame = drawing.addInsert(u"FRAME", {0, 0, 0}, 1, 1, kHalfTurn);
    drawing.addAttribute(frame, u"B", u"B", 0, {12, 22, 0}, {});
    drawing.addAttribute(frame, u"C", u"C", 0, {2, 12, 0}, {});
    drawing.addAttribute(frame, u"D", u"D", 0, {12, 12, 0}, {}, true);
    drawing.addAttribute(frame, u"E", u"E", 0, {2, 2, 0}, {});
    drawing.addText(u"F", 0, {12, 2, 0}, {});
}

// A table object of 3 rows by 3 columns, its title merged over the first row and the last cell of the second row
// empty, picked with a line and a text drawn beside it.
inline void drawNativeTable(host::memory::MemoryDrawing& drawing) {
    drawing.addLine({0, 0, 0}, {100, 0, 0});
    drawing.addText(u"図番", 0, {1, -5, 0}, {});
    host::memory::MemoryTable table;
    table.rows = 3;
    table.columns = 3;
    table.cells = {u"{\\H3;部品表}", u"", u"", u"品名", u"数量", u"", u"Bolt", u"4", u"\\C1;Nut"};
    table.merged = {{0, 0, 0, 2}};
    table.rowHeights = {8, 6, 6};
    table.columnWidths = {30, 20, 25};
    drawing.addTable(std::move(table), {100, 50, 0});
}

// The drawings above by name; false for a name none has.
inline bool drawNamed(host::memory::MemoryDrawing& drawing, const std::string& name) {
    if (name == "small")
        drawSmallTable(drawing);
    else if (name == "polylines")
        drawPolylineTable(drawing);
    else if (name == "other-kinds")
        drawTableWithOtherKinds(drawing);
    else if (name == "paragraphs")
        drawParagraphTable(drawing);
    else if (name == "blocks")
        drawBlockTable(drawing);
    else if (name == "native-table")
        drawNativeTable(drawing);
    else
        return false;
    return true;
}

// One line per live entity, in drawing order: id, class, text and anchor points; a block reference's attributes
// follow it, a line each.
inline std::vector<std::string> describe(const host::memory::MemoryDrawing& drawing) {
    std::vector<std::string> lines;
    for (host::ObjectId id : drawing.ids()) {
        const host::memory::MemoryEntity& e = *drawing.find(id);
        char points[160];
        std::snprintf(points, sizeof points, " %d (%g,%g,%g) (%g,%g,%g)", e.alignment, e.insertion[0], e.insertion[1],
                      e.insertion[2], e.alignmentPoint[0], e.alignmentPoint[1], e.alignmentPoint[2]);
        std::string cells;
        for (const UString& cell : e.table.cells)
            cells += " |" + toUtf8(cell);
        lines.push_back(std::to_string(id) + " " + toUtf8(e.name) + " '" + toUtf8(e.text) + "'" + points + cells);
        for (host::ObjectId attribute : e.attributes)
            if (const host::memory::MemoryEntity* a = drawing.find(attribute))
                lines.push_back("  " + std::to_string(attribute) + " " + toUtf8(a->tag) + " '" + toUtf8(a->text) + "'");
    }
    return lines;
}

} // namespace qv::testing

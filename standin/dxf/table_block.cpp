/*
 * Keeps the drawn picture of a table, a block with an MTEXT for each filled cell, in step with the
 * table's cells. matchTableBlock pairs the block's MTEXTs with cells by position and stores the
 * result in table.block; tableBlockEdits later turns changed cells into edits of the source bytes,
 * rewriting a paired text or adding a new one before ENDBLK. The offsets and entity ids kept in
 * table.block refer to drawing.source and drawing.blocks, so both must be unchanged between the
 * two calls. A block that cannot be paired is not edited, and tableWriteNotes reports it if it is
 * out of date.
 */
#include "standin/dxf/table_block.h"

#include "standin/drawing/block_table.h"
#include "standin/dxf/entity_rewriter.h"
#include "standin/dxf/group_code.h"
#include "standin/dxf/tag_cursor.h"

#include <algorithm>
#include <cmath>

namespace qv::standin {

namespace {

const std::string kNoFile;
constexpr double kTolerance = 1e-6;
using group::kSubclass;
// A new cell's text without another text in its row to take the height from is a share of its row's height, as
// table styles set it.
constexpr double kTextShareOfRow = 0.4;

// Where the table's top-left corner lies and the unit vector its rows run along. Columns run at
// right angles to it, with y falling as rows go down.
struct Frame {
    Point origin{};
    double ux = 1, uy = 0;
};

// The edges between cells in the table's own frame, one more than there are columns or rows.
// Widths 30 and 20 give xs 0, 30, 50; heights 10 and 10 give ys 0, -10, -20.
struct Lattice {
    std::vector<double> xs{0}, ys{0};
    explicit Lattice(const TableShape& table) {
        for (double width : table.columnWidths)
            xs.push_back(xs.back() + width);
        for (double height : table.rowHeights)
            ys.push_back(ys.back() - height);
    }
    // The cell (row by row) whose rectangle holds the point of the table's frame, or none.
    std::optional<std::size_t> cellAt(const TableShape& table, double x, double y) const {
        // The search is over right and bottom edges, so a point on a shared edge goes to the cell
        // left of or above it: with xs 0, 30, 50, x = 30 is column 0.
        const auto col = std::find_if(xs.begin() + 1, xs.end(), [x](double edge) { return x <= edge + kTolerance; });
        const auto row = std::find_if(ys.begin() + 1, ys.end(), [y](double edge) { return y >= edge - kTolerance; });
        // A point left of or above the table would otherwise pass as column or row 0.
        if (x < -kTolerance || y > kTolerance || col == xs.end() || row == ys.end())
            return std::nullopt;
        const int c = static_cast<int>(col - xs.begin()) - 1, r = static_cast<int>(row - ys.begin()) - 1;
        // A cell inside a merged range is drawn by the range's top-left one.
        for (int rr = r; rr >= 0; --rr)
            for (int cc = c; cc >= 0; --cc) {
                // An ordinary cell finds itself at once. In a range of 2 by 2 from cell (0, 0), a
                // point in (1, 1) walks back to (0, 0), where 0 + 2 exceeds 1 both ways.
                const TableCell& anchor = table.cell(rr, cc);
                if (!anchor.covered && rr + anchor.mergeRows > r && cc + anchor.mergeColumns > c)
                    return static_cast<std::size_t>(rr * table.columns + cc);
            }
        return static_cast<std::size_t>(r * table.columns + c);
    }
};

// Turns the offset from the origin back by the table's angle: for a table along (0, 1), a point 5
// above the origin gets x = 5, y = 0.
Point toTable(const Frame& frame, const Point& p) {
    const double dx = p[0] - frame.origin[0], dy = p[1] - frame.origin[1];
    return {dx * frame.ux + dy * frame.uy, -dx * frame.uy + dy * frame.ux, 0};
}

// The inverse of toTable in x and y, which holds only while (ux, uy) has length 1; z comes from
// the origin.
Point fromTable(const Frame& frame, double x, double y) {
    return {frame.origin[0] + x * frame.ux - y * frame.uy, frame.origin[1] + x * frame.uy + y * frame.ux,
            frame.origin[2]};
}

// The owner (330 outside any application's group) and layer (8) of a block member.
void ownerAndLayer(std::string_view bytes, SourceSpan span, TableBlock& block) {
    TagCursor cursor(bytes.substr(0, span.end), kNoFile, span.begin);
    Tag tag;
    bool inGroup = false;
    bool first = true;
    while (cursor.next(tag)) {
        if (!first && tag.code == group::kStart)
            break;
        first = false;
        if (tag.code == group::kApplicationGroup)
            inGroup = trimmed(tag.value).starts_with("{");
        else if (tag.code == group::kOwner && !inGroup && block.owner.empty())
            block.owner = std::string(trimmed(tag.value));
        else if (tag.code == group::kLayer)
            block.layer = std::string(trimmed(tag.value));
    }
}

void unmatched(TableBlock& block, const char16_t* problem) {
    block.state = BlockState::Unmatched;
    block.problem = problem;
    block.cellTexts.clear();
}

} // namespace

void matchTableBlock(const Drawing& drawing, TableShape& table) {
    TableBlock& block = table.block;
    const BlockDefinition* definition =
        drawing.blocks && !table.blockName.empty() ? drawing.blocks->find(table.blockName) : nullptr;
    // A table without a block keeps the state it had and gets no problem text.
    if (!definition)
        return;
    const Drawing& members = drawing.blocks->entities;
    const std::string_view bytes = drawing.source.bytes;
    std::vector<const Entity*> texts;
    const Entity* last = nullptr;
    bool lineText = false;
    for (EntityId id : definition->members)
        if (const Entity* entity = members.find(id)) {
            last = entity;
            if (entity->kind == ShapeKind::MText)
                texts.push_back(entity);
            lineText = lineText || entity->kind == ShapeKind::Text;
        }
    if (!last)
        return unmatched(block, u"the block draws nothing");
    if (lineText)
        return unmatched(block, u"the block draws a cell by a single-line text");
    // The new texts go before the block's end.
    TagCursor cursor(bytes, kNoFile, last->sourceEnd);
    Tag tag;
    // Inserting at the last known entity's end is right only if nothing else stands between it and
    // ENDBLK, such as an entity that is not among the members.
    if (!cursor.next(tag) || tag.code != group::kStart || trimmed(tag.value) != "ENDBLK")
        return unmatched(block, u"the block's end is not where its last entity ends");
    block.end = last->sourceEnd;
    ownerAndLayer(bytes, texts.empty() ? last->source() : texts.front()->source(), block);

    // Direction (3, 4) becomes (0.6, 0.8); a zero direction counts as along x.
    const double length = std::hypot(table.direction[0], table.direction[1]);
    const double ux = length > 0 ? table.direction[0] / length : 1, uy = length > 0 ? table.direction[1] / length : 0;
    const Point base = definition->base;
    // The block may hold the table unturned at its base point, turned at its base point, or where
    // it stands in the drawing. The first frame that gives every text a cell of its own is taken;
    // with no texts the first one fits at once.
    const Frame frames[] = {{base, 1, 0}, {base, ux, uy}, {table.insertion, ux, uy}};
    const Lattice lattice(table);
    for (const Frame& frame : frames) {
        std::vector<EntityId> cellTexts(table.cells.size(), 0);
        bool fits = true;
        for (const Entity* text : texts) {
            const Point p = toTable(frame, members.mtext(*text).insertion);
            const std::optional<std::size_t> cell = lattice.cellAt(table, p[0], p[1]);
            if (!cell || cellTexts[*cell] != 0) {
                fits = false;
                break;
            }
            cellTexts[*cell] = text->id;
        }
        if (fits) {
            block.state = BlockState::Matched;
            block.cellTexts = std::move(cellTexts);
            block.frameOrigin = frame.origin;
            block.frameDirection = {frame.ux, frame.uy, 0};
            return;
        }
    }
    unmatched(block, u"the block's texts do not lie one in each cell of the table");
}

void tableBlockEdits(const Drawing& drawing, const TableShape& table, const TextCodec& codec,
                     const std::string& lineEnd, std::uint64_t& nextHandle, std::vector<TagEdit>& edits) {
    const TableBlock& block = table.block;
    if (block.state != BlockState::Matched)
        return;
    const Drawing& members = drawing.blocks->entities;
    const std::string_view bytes = drawing.source.bytes;
    const Frame frame{block.frameOrigin, block.frameDirection[0], block.frameDirection[1]};
    const Lattice lattice(table);
    std::string added;
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            const std::size_t k = static_cast<std::size_t>(r * table.columns + c);
            const TableCell& cell = table.cells[k];
            if (cell.content == cell.original || !cell.textCell || cell.covered)
                continue;
            // A cell emptied by the change comes here too: its MTEXT stays and only its text
            // groups change.
            if (const Entity* text = block.cellTexts[k] ? members.find(block.cellTexts[k]) : nullptr) {
                // Its text groups alone: the leading pieces (3) go, the last (1) takes the whole text.
                TagCursor cursor(bytes.substr(0, text->sourceEnd), kNoFile, text->sourceBegin);
                Tag tag;
                // True at first for texts without subclass marks; where marks exist, a 1 or 3
                // under another class is left alone.
                bool first = true, mtext = true;
                while (cursor.next(tag)) {
                    if (!first && tag.code == group::kStart)
                        break;
                    first = false;
                    if (tag.code == kSubclass)
                        mtext = trimmed(tag.value) == "AcDbMText";
                    else if (mtext && tag.code == group::kAdditionalText)
                        edits.push_back({tag.begin, tag.end, {}});
                    else if (mtext && tag.code == group::kPrimaryText)
                        edits.push_back(
                            {tag.begin, tag.end, textGroups(cell.content, codec, lineEnd, group::kAdditionalText)});
                }
                continue;
            }
            if (cell.content.empty())
                continue;
            // The height of a text in the same row, else of any in the block.
            double height = 0;
            // The first text found is the fallback and one in the row replaces it. With 3 columns
            // and r = 1, a height of 2.5 in cell 0 gives way to 3.5 in cell 4, and cell 7 no
            // longer counts.
            for (std::size_t other = 0; other < block.cellTexts.size(); ++other)
                if (const Entity* text = block.cellTexts[other] ? members.find(block.cellTexts[other]) : nullptr)
                    if (height == 0 || other / static_cast<std::size_t>(table.columns) == static_cast<std::size_t>(r))
                        height = members.mtext(*text).height;
            if (height <= 0)
                height = kTextShareOfRow * table.rowHeights[static_cast<std::size_t>(r)];
            // These index the edge after the last merged row or column; the limit keeps a range
            // that runs past the table inside ys and xs.
            const int lastRow = std::min(table.rows, r + cell.mergeRows);
            const int lastCol = std::min(table.columns, c + cell.mergeColumns);
            const double left = lattice.xs[static_cast<std::size_t>(c)],
                         right = lattice.xs[static_cast<std::size_t>(lastCol)];
            // The centre of the whole range, matching attachment 5, middle centre: columns from 0
            // to 50 give x = 25 and a width of 50.
            const Point middle = fromTable(
                frame, (left + right) / 2,
                (lattice.ys[static_cast<std::size_t>(r)] + lattice.ys[static_cast<std::size_t>(lastRow)]) / 2);
            added += tagLines(group::kStart, "MTEXT", lineEnd) +
                     tagLines(group::kHandle, formatHandle(nextHandle++), lineEnd);
            if (!block.owner.empty())
                added += tagLines(group::kOwner, block.owner, lineEnd);
            added += tagLines(kSubclass, "AcDbEntity", lineEnd) + tagLines(group::kLayer, block.layer, lineEnd) +
                     tagLines(kSubclass, "AcDbMText", lineEnd) +
                     tagLines(group::kFirstX, formatNumber(middle[0]), lineEnd) +
                     tagLines(group::kFirstY, formatNumber(middle[1]), lineEnd) +
                     tagLines(group::kFirstY + 10, formatNumber(middle[2]), lineEnd) +
                     tagLines(group::kTextHeight, formatNumber(height), lineEnd) +
                     tagLines(group::kReferenceWidth, formatNumber(right - left), lineEnd) +
                     tagLines(group::kAttachment, "5", lineEnd) +
                     textGroups(cell.content, codec, lineEnd, group::kAdditionalText);
            // Without a direction an MTEXT runs along x, so an unturned table needs none.
            if (frame.ux != 1 || frame.uy != 0)
                added += tagLines(group::kSecondX, formatNumber(frame.ux), lineEnd) +
                         tagLines(group::kSecondX + 10, formatNumber(frame.uy), lineEnd) +
                         tagLines(group::kSecondX + 20, "0.0", lineEnd);
        }
    // One insertion holds all new texts, in row order; it has no length, so it replaces nothing.
    if (!added.empty())
        edits.push_back({block.end, block.end, std::move(added)});
}

std::vector<UString> tableWriteNotes(const Drawing& drawing) {
    std::vector<UString> notes;
    for (const Entity& entity : drawing.entities()) {
        const TableShape* table = entity.changed && !entity.erased ? drawing.table(entity.id) : nullptr;
        // An unmatched block alone is no reason for a note: blockStale must also hold for the
        // table.
        if (table && table->block.state == BlockState::Unmatched && table->blockStale())
            notes.push_back(u"The block " + table->blockName +
                            u" of the table shows its cells as they were until a CAD program draws the table anew: " +
                            table->block.problem + u".");
    }
    return notes;
}

} // namespace qv::standin

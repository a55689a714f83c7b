#include "writeback/write_back.h"

#include "host/host_error.h"
#include "host/text_position_rules.h"
#include "table/grid_lines.h"
#include "writeback/new_text_position.h"
#include "writeback/single_line_text.h"
#include "writeback/text_move.h"

#include <utility>

namespace qv {

namespace {

// The text's box as the host measures it; none when the host cannot say, which is no reason to fail a write
// that has been made.
std::optional<Extent> measure(host::Text& text) {
    try {
        Point low{}, high{};
        text.GetBoundingBox(low, high);
        return Extent{low[0], low[1], high[0], high[1]};
    } catch (const host::HostError&) {
        return std::nullopt;
    }
}

} // namespace

WriteBack::WriteBack(StringGrid& grid, DrawingData& data, LogSink log)
    : grid_(grid), data_(data), log_(std::move(log)), ownIndex_(std::make_unique<TextIndex>(data.TextList)),
      index_(*ownIndex_) {}

WriteBack::WriteBack(StringGrid& grid, DrawingData& data, TextIndex& index, LogSink log)
    : grid_(grid), data_(data), log_(std::move(log)), index_(index) {}

int WriteBack::ColSpanIndex(double x) const {
    return qv::ColSpanIndex(data_.ColEdges, x);
}

int WriteBack::RowSpanIndex(double y) const {
    return qv::RowSpanIndex(data_.RowEdges, y);
}

std::optional<ReferenceText> WriteBack::FindReferenceText(int col, int row) const {
    const auto at = [&](int r) { return ReferenceInCell(grid_, data_, col, r, FindTextIndex(grid_.object(col, r))); };
    for (int distance = 0;; ++distance) {
        const int above = row - distance, below = row + distance;
        if (above < kFirstReferenceRow && below >= grid_.RowCount())
            return std::nullopt;
        if (above >= kFirstReferenceRow)
            if (auto found = at(above))
                return found;
        if (distance > 0 && below >= kFirstReferenceRow && below < grid_.RowCount())
            if (auto found = at(below))
                return found;
    }
}

Point WriteBack::newTextAnchor(const ReferenceText& reference, int col, int row) const {
    const auto span = [](const TDblAry& edges, int first) {
        return CellSpan{edges[static_cast<std::size_t>(first)], edges[static_cast<std::size_t>(first) + 1]};
    };
    const Point& base = data_.TextList[static_cast<std::size_t>(reference.textIndex)].base;
    return {PositionInSpan(base[0], span(data_.ColEdges, reference.colSpan), span(data_.ColEdges, col - 1)),
            PositionInSpan(base[1], span(data_.RowEdges, reference.rowSpan), span(data_.RowEdges, row - 1)), 0};
}

void WriteBack::logCell(int col, int row, const UString& message) {
    log_(u"Row= " + decimal(row) + u", Col= " + decimal(col) + message);
    if (onCellFailed)
        onCellFailed(col, row, message.substr(message.find_first_not_of(u" :")));
}

// Nothing is written and nothing counted: the drawing keeps its text, and the cell shows why until it is edited.
void WriteBack::refuse(int col, int row) {
    log_(u"Row= " + decimal(row) + u", Col= " + decimal(col) + u" : " + kMultiLineRefusal);
}

void WriteBack::warnCell(int col, int row, const UString& warning) {
    log_(u"Row= " + decimal(row) + u", Col= " + decimal(col) + u" : " + warning);
    if (onCellWarned)
        onCellWarned(col, row, warning);
}

WriteBackCounts WriteBack::run(host::Document& document, const std::function<void()>& beforeCell) {
    WriteBackCounts counts;
    for (int i = 1; i < grid_.RowCount(); ++i) {
        for (int j = 1; j < grid_.ColCount(); ++j) {
            beforeCell();
            const std::int64_t id = grid_.object(j, i);
            const UString text = grid_.cell(j, i);
            if (id != 0)
                rewrite(document, j, i, id, text, counts);
            else if (!text.empty())
                create(document, j, i, text, counts);
            if (afterCell)
                afterCell(j, i);
        }
    }
    return counts;
}

void WriteBack::rewrite(host::Document& document, int col, int row, std::int64_t id, const UString& text,
                        WriteBackCounts& counts) {
    const int k = FindTextIndex(id);
    if (k < 0)
        return;
    TVntText& record = data_.TextList[static_cast<std::size_t>(k)];
    if (text == record.sText)
        return;
    if (!FitsSingleLineText(text)) {
        refuse(col, row);
        return;
    }
    try {
        const auto entity = document.ObjectIdToObject(id);
        host::Text& entityText = host::asText(*entity);
        if (!text.empty()) {
            const std::optional<Extent> before = measure(entityText);
            entityText.setTextString(text);
            record.sText = text;
            entity->Update();
            ++counts.edits;
            checkExtent(entityText, before, col, row);
        } else {
            // Only the cell's own text goes: the texts it hides were never shown to the user, and the next
            // acquisition shows the last of them in the cell (the view of what 更新 would do says which).
            entity->Delete();
            forget(k);
            grid_.setObject(col, row, 0);
            counts.regenerate = true;
            ++counts.deletions;
        }
    } catch (const host::HostError&) {
        logCell(col, row, u" : 無効な ObjectID です.");
    }
}

// The next acquisition finds the text by its anchor, which the host moves with the text's characters when the
// text is justified: one that left the cell puts the text into another cell, however far it reached before.
bool WriteBack::anchoredIn(host::Text& text, int col, int row) {
    const Point anchor = host::anchorPoint(text, text.Alignment());
    return ColSpanIndex(anchor[0]) == col - 1 && RowSpanIndex(anchor[1]) == row - 1;
}

void WriteBack::checkExtent(host::Text& text, const std::optional<Extent>& before, int col, int row) {
    if (!anchoredIn(text, col, row)) {
        warnCell(col, row, kOverflowWarning);
        return;
    }
    const std::optional<Extent> after = measure(text);
    if (!after)
        return;
    const Extent cell = CellExtent(data_, col, row);
    // A text of a merged field reached over the lattice's inner edges before it was edited; only an edge it now
    // reaches over anew tells of a text grown out of its place.
    const unsigned crossedBefore = before ? CrossedEdges(*before, cell) : 0;
    if ((CrossedEdges(*after, cell) & ~crossedBefore) != 0)
        warnCell(col, row, kOverflowWarning);
}

void WriteBack::forget(int k) {
    TVntText& record = data_.TextList[static_cast<std::size_t>(k)];
    index_.idChanged(k, record.objID, 0);
    record.sText.clear();
    record.objID = 0;
}

unsigned WriteBack::sideEdgesCrossedByReference(host::Text& reference, const ReferenceText& cell) {
    const std::optional<Extent> extent = measure(reference);
    if (!extent)
        return 0;
    return CrossedEdges(*extent, CellExtent(data_, cell.colSpan + 1, cell.rowSpan + 1)) & (kLeftEdge | kRightEdge);
}

bool WriteBack::fitIntoCell(host::Text& text, int alignment, int col, int row, unsigned mayCross, Point& anchor) {
    const std::optional<Extent> extent = measure(text);
    if (!extent)
        return true;
    const Extent cell = CellExtent(data_, col, row);
    const unsigned crossed = CrossedEdges(*extent, cell) & ~mayCross;
    if (crossed == 0)
        return true;
    const bool across = (crossed & (kLeftEdge | kRightEdge)) != 0;
    const bool up = (crossed & (kBottomEdge | kTopEdge)) != 0;
    const FitShift fit = ShiftIntoCell(*extent, cell);
    const Point shift{across && fit.fitsAcross ? fit.shift[0] : 0, up && fit.fitsUp ? fit.shift[1] : 0, 0};
    if (shift[0] != 0 || shift[1] != 0) {
        MoveText(text, alignment, shift);
        anchor[0] += shift[0];
        anchor[1] += shift[1];
    }
    return (!across || fit.fitsAcross) && (!up || fit.fitsUp);
}

void WriteBack::create(host::Document& document, int col, int row, const UString& text, WriteBackCounts& counts) {
    if (!FitsSingleLineText(text)) {
        refuse(col, row);
        return;
    }
    const std::optional<ReferenceText> reference = FindReferenceText(col, row);
    const UString failure = u" : 参照可能な ObjectID が見つかりません.";
    if (!reference) {
        logCell(col, row, failure);
        return;
    }
    std::unique_ptr<host::Entity> copy;
    bool appended = false;
    try {
        const auto referenceEntity = document.ObjectIdToObject(reference->id);
        const unsigned mayCross = sideEdgesCrossedByReference(host::asText(*referenceEntity), *reference);
        copy = referenceEntity->Copy();
        host::Text& copyText = host::asText(*copy);
        copyText.setTextString(text);
        Point point = newTextAnchor(*reference, col, row);
        // The copy lies on its reference; it moves by the step from the reference's anchor to its own.
        const Point from = data_.TextList[static_cast<std::size_t>(reference->textIndex)].base;
        const int alignment = copyText.Alignment();
        MoveText(copyText, alignment, {point[0] - from[0], point[1] - from[1], point[2] - from[2]});
        const bool fits = fitIntoCell(copyText, alignment, col, row, mayCross, point);
        TVntText record;
        record.objID = copy->ObjectID();
        record.code = copyText.Alignment();
        record.sText = copyText.TextString();
        record.base = point;
        data_.TextList.push_back(std::move(record));
        index_.appended(data_.TextList.back().objID, static_cast<int>(data_.TextList.size()) - 1);
        appended = true;
        copy->Update();
        grid_.setObject(col, row, copy->ObjectID());
        ++counts.additions;
        if (!fits || !anchoredIn(copyText, col, row))
            warnCell(col, row, kOverflowWarning);
    } catch (const host::HostError&) {
        // A half-made text must not stay behind: the cell keeps no id, so the next update makes it again and
        // would pile up copies.
        if (appended) {
            index_.removedLast(data_.TextList.back().objID, static_cast<int>(data_.TextList.size()) - 1);
            data_.TextList.pop_back();
        }
        UString line = failure;
        if (copy) {
            try {
                copy->Delete();
            } catch (const host::HostError&) {
                line += u" (複製した文字を削除できませんでした.)";
            }
        }
        logCell(col, row, line);
    }
}

} // namespace qv

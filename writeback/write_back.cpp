#include "writeback/write_back.h"

#include "host/host_error.h"
#include "host/mtext_content.h"
#include "host/text_position_rules.h"
#include "table/grid_lines.h"
#include "writeback/block_texts.h"
#include "writeback/new_text_position.h"
#include "writeback/paragraph_text.h"
#include "writeback/single_line_text.h"
#include "writeback/text_move.h"

#include <utility>

namespace qv {

namespace {

// The text's box as the host measures it; none when the host cannot say, which is no reason to fail a write
// that has been made.
template <class Measured>
std::optional<Extent> measure(Measured& text) {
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
    return FindReferenceText(col, row, false);
}

std::optional<ReferenceText> WriteBack::FindReferenceText(int col, int row, bool paragraphOnly) const {
    const auto at = [&](int r) {
        auto found = ReferenceInCell(grid_, data_, col, r, FindTextIndex(grid_.object(col, r)));
        return found && paragraphOnly && found->kind != TextKind::MText ? std::nullopt : found;
    };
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
    if (record.kind == TextKind::MText) {
        rewriteMText(document, col, row, k, text, counts);
        return;
    }
    if (record.kind == TextKind::BlockText) {
        log_(u"Row= " + decimal(row) + u", Col= " + decimal(col) + u" : " + kBlockTextRefusal);
        return;
    }
    if (record.kind == TextKind::TableCell) {
        rewriteTableCell(document, col, row, k, text, counts);
        return;
    }
    if (!FitsSingleLineText(text)) {
        refuse(col, row);
        return;
    }
    try {
        const auto entity = document.ObjectIdToObject(id);
        host::Text& entityText = host::asText(*entity);
        if (!text.empty() || record.kind == TextKind::Attribute) {
            const std::optional<Extent> before = measure(entityText);
            entityText.setTextString(text);
            record.sText = text;
            entity->Update();
            ++counts.edits;
            checkExtent(entityText, before, col, row);
        } else {
            erase(*entity, col, row, k, counts);
        }
    } catch (const host::HostError&) {
        logCell(col, row, u" : 無効な ObjectID です.");
    }
}

// Only the cell's own text goes: the texts it hides were never shown to the user, and the next acquisition shows
// the last of them in the cell (the view of what 更新 would do says which).
void WriteBack::erase(host::Entity& entity, int col, int row, int k, WriteBackCounts& counts) {
    entity.Delete();
    forget(k);
    grid_.setObject(col, row, 0);
    counts.regenerate = true;
    ++counts.deletions;
}

// A paragraph text holds line breaks and tabs, and stays anchored where it is whatever its content: only its
// growth over the cell's edges is worth a warning. The formatting inside the old content is gone once written,
// which the log and the cell say.
void WriteBack::rewriteMText(host::Document& document, int col, int row, int k, const UString& text,
                             WriteBackCounts& counts) {
    TVntText& record = data_.TextList[static_cast<std::size_t>(k)];
    try {
        const auto entity = document.ObjectIdToObject(record.objID);
        host::MText& paragraph = host::asMText(*entity);
        if (text.empty()) {
            erase(*entity, col, row, k, counts);
            return;
        }
        const UString lost = LostFormattingWarning(record.content);
        const std::optional<Extent> before = measure(paragraph);
        const UString content = host::EncodeMText(record.content, text);
        paragraph.setTextString(content);
        record.sText = text;
        record.content = content;
        entity->Update();
        ++counts.edits;
        if (!lost.empty())
            warnCell(col, row, lost);
        checkGrowth(before, measure(paragraph), col, row);
    } catch (const host::HostError&) {
        logCell(col, row, u" : 無効な ObjectID です.");
    }
}

// A table cell is written in its table: emptying clears it and typing into an empty cell fills it, with no text
// to copy, as the table keeps its cells whether they hold a text or not.
void WriteBack::rewriteTableCell(host::Document& document, int col, int row, int k, const UString& text,
                                 WriteBackCounts& counts) {
    TVntText& record = data_.TextList[static_cast<std::size_t>(k)];
    try {
        const auto entity = document.ObjectIdToObject(record.tableID);
        host::Table& table = host::asTable(*entity);
        const UString lost = text.empty() ? UString() : LostFormattingWarning(record.content);
        const UString content = text.empty() ? UString() : host::EncodeMText(record.content, text);
        table.SetText(record.tableRow, record.tableCol, content);
        const bool wasEmpty = record.sText.empty();
        record.sText = text;
        record.content = content;
        entity->Update();
        if (text.empty())
            ++counts.deletions;
        else if (wasEmpty)
            ++counts.additions;
        else
            ++counts.edits;
        if (!lost.empty())
            warnCell(col, row, lost);
    } catch (const host::HostError& error) {
        logCell(col, row, u" : 表のセルに書き込めません: " + error.message());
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
    checkGrowth(before, measure(text), col, row);
}

void WriteBack::checkGrowth(const std::optional<Extent>& before, const std::optional<Extent>& after, int col, int row) {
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
    const bool paragraph = NeedsParagraphReference(text);
    const std::optional<ReferenceText> reference = FindReferenceText(col, row, paragraph);
    if (paragraph && !reference) {
        refuse(col, row);
        return;
    }
    const UString failure = u" : 参照可能な ObjectID が見つかりません.";
    if (!reference) {
        logCell(col, row, failure);
        return;
    }
    if (reference->kind == TextKind::MText) {
        createMText(document, col, row, text, *reference, counts);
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
        adoptNewText(std::move(record), *copy, col, row, appended, counts);
        if (!fits || !anchoredIn(copyText, col, row))
            warnCell(col, row, kOverflowWarning);
    } catch (const host::HostError&) {
        abandonNewText(copy.get(), appended, col, row, failure);
    }
}

// The copy is anchored by its attachment point, which no content moves: it goes where the reference's anchor would
// stand in the new cell, and the cell says when it reaches out further than its reference did.
void WriteBack::createMText(host::Document& document, int col, int row, const UString& text,
                            const ReferenceText& reference, WriteBackCounts& counts) {
    std::unique_ptr<host::Entity> copy;
    bool appended = false;
    try {
        const auto referenceEntity = document.ObjectIdToObject(reference.id);
        const std::optional<Extent> referenceBox = measure(host::asMText(*referenceEntity));
        const Extent referenceCell = CellExtent(data_, reference.colSpan + 1, reference.rowSpan + 1);
        const unsigned mayCross =
            referenceBox ? CrossedEdges(*referenceBox, referenceCell) & (kLeftEdge | kRightEdge) : 0;
        copy = referenceEntity->Copy();
        host::MText& paragraph = host::asMText(*copy);
        const TVntText& source = data_.TextList[static_cast<std::size_t>(reference.textIndex)];
        const UString content = host::EncodeMText(source.content, text);
        paragraph.setTextString(content);
        const Point cellAnchor = newTextAnchor(reference, col, row);
        Point point = paragraph.InsertionPoint();
        point[0] = cellAnchor[0];
        point[1] = cellAnchor[1];
        paragraph.setInsertionPoint(point);
        TVntText record;
        record.kind = TextKind::MText;
        record.objID = copy->ObjectID();
        record.code = paragraph.AttachmentPoint();
        record.sText = text;
        record.content = content;
        record.base = point;
        adoptNewText(std::move(record), *copy, col, row, appended, counts);
        const std::optional<Extent> box = measure(paragraph);
        if (box && (CrossedEdges(*box, CellExtent(data_, col, row)) & ~mayCross) != 0)
            warnCell(col, row, kOverflowWarning);
    } catch (const host::HostError&) {
        abandonNewText(copy.get(), appended, col, row, u" : 参照可能な ObjectID が見つかりません.");
    }
}

// The new text's record joins the list, the copy is made whole in the host and its cell holds its id; appended
// tells a failure after the record joined to take it back.
void WriteBack::adoptNewText(TVntText record, host::Entity& copy, int col, int row, bool& appended,
                             WriteBackCounts& counts) {
    data_.TextList.push_back(std::move(record));
    index_.appended(data_.TextList.back().objID, static_cast<int>(data_.TextList.size()) - 1);
    appended = true;
    copy.Update();
    grid_.setObject(col, row, copy.ObjectID());
    ++counts.additions;
}

// A half-made text must not stay behind: the cell keeps no id, so the next update makes it again and would pile
// up copies.
void WriteBack::abandonNewText(host::Entity* copy, bool appended, int col, int row, UString failure) {
    if (appended) {
        index_.removedLast(data_.TextList.back().objID, static_cast<int>(data_.TextList.size()) - 1);
        data_.TextList.pop_back();
    }
    if (copy) {
        try {
            copy->Delete();
        } catch (const host::HostError&) {
            failure += u" (複製した文字を削除できませんでした.)";
        }
    }
    logCell(col, row, failure);
}

} // namespace qv

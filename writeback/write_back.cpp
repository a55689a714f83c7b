#include "writeback/write_back.h"

#include "host/host_error.h"
#include "table/grid_lines.h"
#include "table/left_out_texts.h"
#include "writeback/new_text_position.h"
#include "writeback/text_move.h"

#include <utility>

namespace qv {

namespace {

std::int64_t cellKey(int col, int row) {
    return (static_cast<std::int64_t>(row) << 32) | static_cast<std::uint32_t>(col);
}

} // namespace

WriteBack::WriteBack(StringGrid& grid, DrawingData& data, LogSink log)
    : grid_(grid), data_(data), log_(std::move(log)), ownIndex_(std::make_unique<TextIndex>(data.TextList)),
      index_(*ownIndex_) {
    findHiddenTexts();
}

WriteBack::WriteBack(StringGrid& grid, DrawingData& data, TextIndex& index, LogSink log)
    : grid_(grid), data_(data), log_(std::move(log)), index_(index) {
    findHiddenTexts();
}

void WriteBack::findHiddenTexts() {
    for (const LeftOutText& left : FindLeftOutTexts(data_))
        if (left.col != 0)
            hidden_[cellKey(left.col, left.row)].push_back(left.textIndex);
}

int WriteBack::ColSpanIndex(double x) const {
    return qv::ColSpanIndex(data_.ColEdges, x);
}

int WriteBack::RowSpanIndex(double y) const {
    return qv::RowSpanIndex(data_.RowEdges, y);
}

std::optional<ReferenceText> WriteBack::FindReferenceText(int col) const {
    if (grid_.RowCount() <= 2)
        return std::nullopt;
    for (int r = 2; r < grid_.RowCount(); ++r) {
        const std::int64_t id = grid_.object(col, r);
        if (id == 0)
            continue;
        const int k = FindTextIndex(id);
        if (k < 0)
            continue;
        const Point& base = data_.TextList[static_cast<std::size_t>(k)].base;
        const int cx = ColSpanIndex(base[0]);
        const int ry = RowSpanIndex(base[1]);
        if (cx < 0 || ry < 0)
            continue;
        return ReferenceText{id, k, cx, ry};
    }
    return std::nullopt;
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
    try {
        const auto entity = document.ObjectIdToObject(id);
        host::Text& entityText = host::asText(*entity);
        if (!text.empty()) {
            entityText.setTextString(text);
            record.sText = text;
            entity->Update();
            ++counts.edits;
        } else {
            entity->Delete();
            forget(k);
            grid_.setObject(col, row, 0);
            counts.regenerate = true;
            ++counts.deletions;
            eraseHiddenTexts(document, col, row, counts);
        }
    } catch (const host::HostError&) {
        logCell(col, row, u" : 無効な ObjectID です.");
    }
}

void WriteBack::forget(int k) {
    TVntText& record = data_.TextList[static_cast<std::size_t>(k)];
    index_.idChanged(k, record.objID, 0);
    record.sText.clear();
    record.objID = 0;
}

// An emptied cell must be empty in the drawing too: the texts it hid would otherwise show up in it at the next
// acquisition. The acquisition listed them and the grid marks the cell, so erasing them takes nobody unawares.
void WriteBack::eraseHiddenTexts(host::Document& document, int col, int row, WriteBackCounts& counts) {
    const auto hidden = hidden_.find(cellKey(col, row));
    if (hidden == hidden_.end())
        return;
    int erased = 0;
    for (const std::size_t k : hidden->second) {
        const std::int64_t id = data_.TextList[k].objID;
        if (id == 0)
            continue;
        document.ObjectIdToObject(id)->Delete();
        forget(static_cast<int>(k));
        ++erased;
        ++counts.deletions;
    }
    grid_.setCellNote(col, row, u"");
    if (erased > 0)
        log_(u"[更新] Row= " + decimal(row) + u", Col= " + decimal(col) + u" : 隠れていた文字 " + decimal(erased) +
             u" 件も削除しました.");
}

void WriteBack::create(host::Document& document, int col, int row, const UString& text, WriteBackCounts& counts) {
    const std::optional<ReferenceText> reference = FindReferenceText(col);
    const UString failure = u" : 参照可能な ObjectID が見つかりません.";
    if (!reference) {
        logCell(col, row, failure);
        return;
    }
    std::unique_ptr<host::Entity> copy;
    bool appended = false;
    try {
        const auto referenceEntity = document.ObjectIdToObject(reference->id);
        host::asText(*referenceEntity);
        copy = referenceEntity->Copy();
        host::Text& copyText = host::asText(*copy);
        copyText.setTextString(text);
        const Point point = newTextAnchor(*reference, col, row);
        // The copy lies on its reference; it moves by the step from the reference's anchor to its own.
        const Point from = data_.TextList[static_cast<std::size_t>(reference->textIndex)].base;
        MoveText(copyText, copyText.Alignment(), {point[0] - from[0], point[1] - from[1], point[2] - from[2]});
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

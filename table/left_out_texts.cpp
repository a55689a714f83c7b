#include "table/left_out_texts.h"

#include "table/grid_lines.h"

#include <optional>
#include <unordered_map>

namespace qv {

namespace {

struct GridCellOf {
    int col = 0;
    int row = 0;
};

std::optional<GridCellOf> cellOf(const DrawingData& data, const TVntText& text) {
    const int k = ColSpanIndex(data.ColEdges, text.base[0]);
    const int j = RowSpanIndex(data.RowEdges, text.base[1]);
    if (k < 0 || j < 0)
        return std::nullopt;
    return GridCellOf{k + 1, j + 1};
}

std::int64_t cellKey(GridCellOf cell) {
    return (static_cast<std::int64_t>(cell.row) << 32) | static_cast<std::uint32_t>(cell.col);
}

UString position(const TVntText& text) {
    return u"X= " + fixed3(text.base[0]) + u", Y= " + fixed3(text.base[1]);
}

UString quoted(const TVntText& text) {
    return u"「" + text.sText + u"」";
}

} // namespace

std::vector<LeftOutText> FindLeftOutTexts(const DrawingData& data) {
    std::vector<std::optional<GridCellOf>> cells;
    cells.reserve(data.TextList.size());
    std::unordered_map<std::int64_t, std::size_t> shown;
    for (std::size_t i = 0; i < data.TextList.size(); ++i) {
        cells.push_back(cellOf(data, data.TextList[i]));
        if (cells.back())
            shown[cellKey(*cells.back())] = i;
    }
    std::vector<LeftOutText> leftOut;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i])
            leftOut.push_back({i, 0, 0});
        else if (shown[cellKey(*cells[i])] != i)
            leftOut.push_back({i, cells[i]->col, cells[i]->row});
    }
    return leftOut;
}

std::vector<UString> LeftOutReport(const DrawingData& data, const std::vector<LeftOutText>& leftOut) {
    std::vector<UString> lines;
    if (leftOut.empty())
        return lines;
    lines.push_back(u"[取得] 表示されない文字 = " + decimal(static_cast<std::int64_t>(leftOut.size())));
    for (std::size_t i = 0; i < leftOut.size() && i < kListedLeftOutTexts; ++i) {
        const LeftOutText& left = leftOut[i];
        const TVntText& text = data.TextList[left.textIndex];
        UString line = position(text) + u" " + quoted(text) + u" : ";
        if (left.col == 0)
            line += u"セルの外です.";
        else
            line += u"Row= " + decimal(left.row) + u", Col= " + decimal(left.col) + u" の文字に隠れています.";
        lines.push_back(std::move(line));
    }
    if (leftOut.size() > kListedLeftOutTexts)
        lines.push_back(u"… ほか " + decimal(static_cast<std::int64_t>(leftOut.size() - kListedLeftOutTexts)) + u" 件");
    return lines;
}

void NoteHiddenTexts(StringGrid& grid, const DrawingData& data, const std::vector<LeftOutText>& leftOut) {
    // Each cell's note is made whole before it is set: added to the grid one text at a time, a note of n texts
    // would be copied n times.
    std::vector<std::int64_t> order;
    std::unordered_map<std::int64_t, UString> notes;
    for (const LeftOutText& left : leftOut) {
        if (left.col == 0)
            continue;
        const std::int64_t key = cellKey({left.col, left.row});
        auto [note, added] = notes.try_emplace(key);
        if (added) {
            order.push_back(key);
            note->second = grid.cellNote(left.col, left.row);
            if (note->second.empty())
                note->second = u"隠れている文字:";
        }
        const TVntText& text = data.TextList[left.textIndex];
        note->second += u"\n" + quoted(text) + u" " + position(text);
    }
    grid.beginUpdate();
    for (const std::int64_t key : order)
        grid.setCellNote(static_cast<int>(static_cast<std::uint32_t>(key)), static_cast<int>(key >> 32),
                         std::move(notes[key]));
    grid.endUpdate();
}

} // namespace qv

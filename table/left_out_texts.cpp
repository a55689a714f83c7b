#include "table/left_out_texts.h"

#include "table/grid_lines.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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
    const std::vector<TVntText>& texts = data.TextList;
    // The text each cell shows is the last one in it. A table has about as many cells as texts, and a flat list
    // of them costs a few bytes a cell where a map costs tens a text; a lattice of far more cells than texts (a
    // few texts among many ruled lines) keeps a map of the cells that hold a text. A text's cell is found again
    // in the second pass rather than kept: two searches of the edges cost less than a list of all texts' cells
    // beside a large table.
    const std::size_t cols = data.ColEdges.size() + 1, rows = data.RowEdges.size() + 1;
    const bool flat = cols * rows <= 2 * texts.size() + 4096 && texts.size() < UINT32_MAX;
    std::vector<std::uint32_t> shownFlat(flat ? cols * rows : 0);
    std::unordered_map<std::int64_t, std::size_t> shownMap;
    const auto setShown = [&](GridCellOf cell, std::size_t i) {
        if (flat)
            shownFlat[static_cast<std::size_t>(cell.row) * cols + static_cast<std::size_t>(cell.col)] =
                static_cast<std::uint32_t>(i);
        else
            shownMap[cellKey(cell)] = i;
    };
    const auto shown = [&](GridCellOf cell) -> std::size_t {
        return flat ? shownFlat[static_cast<std::size_t>(cell.row) * cols + static_cast<std::size_t>(cell.col)]
                    : shownMap[cellKey(cell)];
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (const std::optional<GridCellOf> cell = cellOf(data, texts[i]))
            setShown(*cell, i);
    std::vector<LeftOutText> leftOut;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<GridCellOf> cell = cellOf(data, texts[i]);
        if (!cell)
            leftOut.push_back({i, 0, 0});
        else if (shown(*cell) != i)
            leftOut.push_back({i, cell->col, cell->row});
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

namespace {

// The texts whose lattice cells lie in each merged field, in TextList order; a field shows the last of them.
std::vector<std::vector<std::size_t>> fieldTexts(const StringGrid& grid, const DrawingData& data) {
    const std::vector<MergedRegion>& regions = grid.mergedRegions();
    std::vector<std::vector<std::size_t>> texts(regions.size());
    if (regions.empty())
        return texts;
    std::unordered_map<std::int64_t, std::size_t> fieldOfCell;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const GridRect& cells = regions[i].cells;
        for (int row = cells.Top; row <= cells.Bottom; ++row)
            for (int col = cells.Left; col <= cells.Right; ++col)
                fieldOfCell[cellKey({col, row})] = i;
    }
    for (std::size_t t = 0; t < data.TextList.size(); ++t) {
        const std::optional<GridCellOf> cell = cellOf(data, data.TextList[t]);
        if (!cell)
            continue;
        const auto field = fieldOfCell.find(cellKey(*cell));
        if (field != fieldOfCell.end())
            texts[field->second].push_back(t);
    }
    return texts;
}

} // namespace

void NoteHiddenTexts(StringGrid& grid, const DrawingData& data, const std::vector<LeftOutText>& leftOut) {
    // A merged field shows one text, the last of those in its lattice cells; the others stay in their own cells,
    // which the field covers, so the field's note names every one of them, as a cell's note names the texts
    // it hides. Their cells keep their texts: the update writes each where it is drawn.
    const std::vector<std::vector<std::size_t>> inField = fieldTexts(grid, data);
    std::unordered_set<std::int64_t> noteOfField;
    for (std::size_t i = 0; i < inField.size(); ++i) {
        if (inField[i].size() < 2)
            continue;
        const GridRect& cells = grid.mergedRegions()[i].cells;
        for (int row = cells.Top; row <= cells.Bottom; ++row)
            for (int col = cells.Left; col <= cells.Right; ++col)
                noteOfField.insert(cellKey({col, row}));
    }

    // Each cell's note is made whole before it is set: added to the grid one text at a time, a note of n texts
    // would be copied n times.
    std::vector<std::int64_t> order;
    std::unordered_map<std::int64_t, UString> notes;
    const auto noteFor = [&](GridCellOf cell) -> UString& {
        const std::int64_t key = cellKey(cell);
        auto [note, added] = notes.try_emplace(key);
        if (added) {
            order.push_back(key);
            note->second = grid.cellNote(cell.col, cell.row);
            if (note->second.empty())
                note->second = u"隠れている文字:";
        }
        return note->second;
    };
    const auto listed = [&data](std::size_t textIndex) {
        const TVntText& text = data.TextList[textIndex];
        return u"\n" + quoted(text) + u" " + position(text);
    };
    for (const LeftOutText& left : leftOut) {
        if (left.col == 0 || noteOfField.count(cellKey({left.col, left.row})))
            continue;
        noteFor({left.col, left.row}) += listed(left.textIndex);
    }
    for (std::size_t i = 0; i < inField.size(); ++i) {
        if (inField[i].size() < 2)
            continue;
        const MergedRegion& field = grid.mergedRegions()[i];
        UString& note = noteFor({field.textCol, field.textRow});
        for (std::size_t k = 0; k + 1 < inField[i].size(); ++k)
            note += listed(inField[i][k]);
    }
    grid.beginUpdate();
    for (const std::int64_t key : order)
        grid.setCellNote(static_cast<int>(static_cast<std::uint32_t>(key)), static_cast<int>(key >> 32),
                         std::move(notes[key]));
    grid.endUpdate();
}

} // namespace qv

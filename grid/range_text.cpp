#include "grid/range_text.h"

#include "grid/string_grid.h"

#include <algorithm>

namespace qv {

UString RangeText(const StringGrid& grid, const GridRect& range) {
    UString text;
    for (int r = range.Top; r <= range.Bottom; ++r) {
        for (int c = range.Left; c <= range.Right; ++c) {
            text += grid.cell(c, r);
            text += c < range.Right ? u"\t" : u"\r\n";
        }
    }
    return text;
}

namespace {

// Reads the quoted piece whose opening quote is at pos; returns the position after its closing quote.
std::size_t readQuoted(std::u16string_view text, std::size_t pos, UString& value) {
    std::size_t i = pos + 1;
    while (i < text.size()) {
        const std::size_t quote = text.find(u'"', i);
        if (quote == std::u16string_view::npos)
            break;
        value.append(text.substr(i, quote - i));
        if (quote + 1 < text.size() && text[quote + 1] == u'"') {
            value += u'"';
            i = quote + 2;
            continue;
        }
        return quote + 1;
    }
    if (i < text.size())
        value.append(text.substr(i));
    return text.size();
}

} // namespace

std::vector<UString> SplitPieces(std::u16string_view text, char16_t separator) {
    std::vector<UString> pieces;
    std::size_t pos = 0;
    while (pos < text.size()) {
        UString piece;
        std::size_t end;
        if (text[pos] == u'"') {
            end = readQuoted(text, pos, piece);
        } else {
            end = std::min(text.find(separator, pos), text.size());
            piece.assign(text.substr(pos, end - pos));
        }
        pieces.push_back(std::move(piece));
        if (end >= text.size())
            break;
        if (text[end] == separator) {
            pos = end + 1;
            if (pos == text.size())
                pieces.emplace_back();
        } else {
            pos = end;
        }
    }
    return pieces;
}

void PasteText(StringGrid& grid, const GridRect& range, std::u16string_view text) {
    std::vector<UString> lines = SplitPieces(text, u'\n');
    if (!lines.empty() && trimControls(lines.back()).empty())
        lines.pop_back();
    const int lineCount = static_cast<int>(lines.size());
    grid.beginUpdate();
    for (int i = 0; i < lineCount; ++i) {
        UString& line = lines[static_cast<std::size_t>(i)];
        std::erase(line, u'\r');
        const std::vector<UString> fields = SplitPieces(line, u'\t');
        for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
            const UString& field = fields[static_cast<std::size_t>(j)];
            grid.setCell(range.Left + j, range.Top + i, field);
            for (int row = range.Top + i + lineCount; row <= range.Bottom; row += lineCount)
                grid.setCell(range.Left + j, row, field);
        }
    }
    grid.endUpdate();
}

void ClearRange(StringGrid& grid, const GridRect& range) {
    grid.beginUpdate();
    for (int r = range.Top; r <= range.Bottom; ++r)
        for (int c = range.Left; c <= range.Right; ++c)
            grid.setCell(c, r, UString());
    grid.endUpdate();
}

GridRect DataRange(const StringGrid& grid) {
    return {grid.FixedCols(), grid.FixedRows(), grid.ColCount() - 1, grid.RowCount() - 1};
}

} // namespace qv

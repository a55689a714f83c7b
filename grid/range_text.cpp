#include "grid/range_text.h"

#include "grid/string_grid.h"

#include <algorithm>

namespace qv {

namespace {

constexpr char16_t kQuote = u'"';

// A spreadsheet reads a cell that holds a separator or opens with a quote only when it is quoted.
bool needsQuotes(const UString& cell) {
    return (!cell.empty() && cell.front() == kQuote) || cell.find_first_of(u"\t\r\n") != UString::npos;
}

void appendCell(UString& text, const UString& cell) {
    if (!needsQuotes(cell)) {
        text += cell;
        return;
    }
    text += kQuote;
    for (const char16_t c : cell) {
        if (c == kQuote)
            text += kQuote;
        text += c;
    }
    text += kQuote;
}

// Reads the quoted piece whose opening quote is at pos; returns the position after its closing quote.
std::size_t readQuoted(std::u16string_view text, std::size_t pos, UString& value) {
    std::size_t i = pos + 1;
    while (i < text.size()) {
        const std::size_t quote = text.find(kQuote, i);
        if (quote == std::u16string_view::npos)
            break;
        value.append(text.substr(i, quote - i));
        if (quote + 1 < text.size() && text[quote + 1] == kQuote) {
            value += kQuote;
            i = quote + 2;
            continue;
        }
        return quote + 1;
    }
    if (i < text.size())
        value.append(text.substr(i));
    return text.size();
}

// Whether the raw line holds only characters up to the space: a final line like that is no part of the block.
bool isBlank(std::u16string_view line) {
    return std::all_of(line.begin(), line.end(), [](char16_t c) { return c <= u' '; });
}

} // namespace

UString RangeText(const StringGrid& grid, const GridRect& range) {
    UString text;
    for (int r = range.Top; r <= range.Bottom; ++r) {
        for (int c = range.Left; c <= range.Right; ++c) {
            appendCell(text, grid.shownText(c, r));
            text += c < range.Right ? u"\t" : u"\r\n";
        }
    }
    return text;
}

std::vector<ClipboardLine> ReadClipboardLines(std::u16string_view text) {
    std::vector<ClipboardLine> lines;
    std::size_t lastLineStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lineStart = pos;
        ClipboardLine line;
        bool endedByLineFeed = false;
        while (true) {
            UString field;
            if (text[pos] == kQuote) {
                pos = readQuoted(text, pos, field);
                // The CR of the CR LF that ends a spreadsheet's row.
                while (pos < text.size() && text[pos] == u'\r')
                    ++pos;
            } else {
                const std::size_t end = std::min(text.find_first_of(u"\t\n", pos), text.size());
                field.assign(text.substr(pos, end - pos));
                std::erase(field, u'\r');
                pos = end;
            }
            line.push_back(std::move(field));
            if (pos == text.size())
                break;
            if (text[pos] == u'\n') {
                ++pos;
                endedByLineFeed = true;
                break;
            }
            if (text[pos] == u'\t') {
                ++pos;
                if (pos == text.size()) {
                    line.emplace_back();
                    break;
                }
            }
            // Otherwise text follows a closing quote: it is read as a field of its own.
        }
        const std::u16string_view raw = text.substr(lineStart, pos - lineStart - (endedByLineFeed ? 1 : 0));
        // An empty line writes nothing: its grid row keeps its texts.
        if (std::all_of(raw.begin(), raw.end(), [](char16_t c) { return c == u'\r'; }))
            line.clear();
        lines.push_back(std::move(line));
        lastLineStart = lineStart;
        if (endedByLineFeed && pos == text.size()) {
            lines.emplace_back();
            lastLineStart = pos;
        }
    }
    if (!lines.empty() && isBlank(text.substr(lastLineStart)))
        lines.pop_back();
    return lines;
}

int PasteText(StringGrid& grid, const GridRect& range, std::u16string_view text) {
    return PasteLines(grid, range, ReadClipboardLines(text));
}

int PasteLines(StringGrid& grid, const GridRect& range, const std::vector<ClipboardLine>& lines) {
    const int lineCount = static_cast<int>(lines.size());
    int dropped = 0;
    // A merged field takes the text meant for its top-left cell; its other cells take nothing, so that the texts
    // they hide are not overwritten.
    const auto write = [&](int col, int row, const UString& field) {
        if (!grid.contains(col, row))
            ++dropped;
        else if (grid.textCellOf(col, row))
            grid.setCell(col, row, field);
    };
    grid.beginUpdate();
    for (int i = 0; i < lineCount; ++i) {
        const ClipboardLine& fields = lines[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
            const UString& field = fields[static_cast<std::size_t>(j)];
            write(range.Left + j, range.Top + i, field);
            for (int row = range.Top + i + lineCount; row <= range.Bottom; row += lineCount)
                write(range.Left + j, row, field);
        }
    }
    grid.endUpdate();
    return dropped;
}

bool IsOneCellText(std::u16string_view text) {
    if (text.size() >= 2 && text.substr(text.size() - 2) == u"\r\n")
        text.remove_suffix(2);
    else if (!text.empty() && (text.back() == u'\n' || text.back() == u'\r'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == u'"')
        return false;
    return text.find_first_of(u"\t\r\n") == std::u16string_view::npos;
}

void ClearRange(StringGrid& grid, const GridRect& range) {
    grid.beginUpdate();
    for (int r = range.Top; r <= range.Bottom; ++r)
        for (int c = range.Left; c <= range.Right; ++c) {
            int col = c;
            int row = r;
            if (grid.textCellOf(col, row))
                grid.setCell(col, row, UString());
        }
    grid.endUpdate();
}

GridRect DataRange(const StringGrid& grid) {
    return {grid.FixedCols(), grid.FixedRows(), grid.ColCount() - 1, grid.RowCount() - 1};
}

} // namespace qv

/*
 * Turns rows of cells into separated text and back. Both writers first look through the whole
 * table to decide on the byte order mark, since it has to precede the first record, and share the
 * quoting of single fields. The parser works on decoded text in one forward pass and takes its
 * separator as a parameter, so that tab-separated text is one case of it.
 */
#include "standin/batch/tsv.h"

namespace qv::standin {

namespace {

// A double quote further inside a field, as in a"b, needs no quoting, because the parser gives it
// a meaning only as the first character.
bool needsQuotes(std::u16string_view field) {
    return field.find_first_of(u"\t\r\n") != std::u16string_view::npos || (!field.empty() && field.front() == u'"');
}

// Readers take a leading U+FEFF for the byte order mark and drop it, and a NUL in a file without one for a sign
// of UTF-16: a first cell that begins with U+FEFF, or a cell that holds a NUL, keeps it behind a byte order mark.
bool needsByteOrderMark(std::size_t rows, std::size_t columns, const TsvCell& cell) {
    // rfind from position 0 tests just the beginning of the cell.
    if (rows > 0 && columns > 0 && cell(0, 0).rfind(u'\uFEFF', 0) == 0)
        return true;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            if (cell(r, c).find(u'\0') != UString::npos)
                return true;
    return false;
}

void appendField(std::string& out, const UString& text) {
    const std::string field = toUtf8(text);
    if (!needsQuotes(text)) {
        out += field;
        return;
    }
    out += '"';
    // Going byte by byte is sound in UTF-8, where each byte of a multi-byte character is 0x80 or
    // above and cannot be mistaken for a quote. The text "a is written as """a".
    for (char ch : field) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

} // namespace

void writeTsv(std::ostream& out, std::size_t rows, std::size_t columns, const TsvCell& cell) {
    // This pass calls cell for the table before the loop below does so again, so cell must give
    // the same texts both times.
    if (needsByteOrderMark(rows, columns, cell))
        out << "\xEF\xBB\xBF";
    std::string record;
    for (std::size_t r = 0; r < rows; ++r) {
        record.clear();
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0)
                record += '\t';
            appendField(record, cell(r, c));
        }
        record += '\n';
        out << record;
    }
}

std::string formatTsv(const TsvRows& rows) {
    std::string out;
    const bool mark = !rows.empty() && !rows.front().empty() && rows.front().front().rfind(u'\uFEFF', 0) == 0;
    bool nul = false;
    for (const auto& row : rows)
        for (const UString& cell : row)
            nul = nul || cell.find(u'\0') != UString::npos;
    if (mark || nul)
        out += "\xEF\xBB\xBF";
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += '\t';
            appendField(out, row[c]);
        }
        out += '\n';
    }
    return out;
}

TsvRows parseTsv(std::u16string_view text) {
    return parseSeparated(text, u'\t');
}

TsvRows parseSeparated(std::u16string_view text, char16_t separator) {
    // The last element ends the string for find_first_of and is not itself a stop, so a NUL in the
    // text stays part of its field.
    const char16_t stops[] = {separator, u'\r', u'\n', u'\0'};
    TsvRows rows;
    std::size_t pos = 0;
    // Ending at the end of the text means that a final line end starts no further record, and that
    // an empty text gives no rows. A blank line gives a row of one empty field.
    while (pos < text.size()) {
        std::vector<UString> row;
        while (true) {
            UString field;
            if (pos < text.size() && text[pos] == u'"') {
                ++pos;
                while (true) {
                    if (pos >= text.size())
                        throw TsvError("record " + std::to_string(rows.size() + 1) + ": a quoted field is not closed");
                    if (text[pos] == u'"') {
                        // A doubled quote stands for one quote in the field; a single one closes
                        // it. Separators and line ends met before that are plain content.
                        if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                            field += u'"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    field += text[pos++];
                }
                if (pos < text.size() && text[pos] != separator && text[pos] != u'\n' && text[pos] != u'\r')
                    throw TsvError("record " + std::to_string(rows.size() + 1) +
                                   ": text follows the closing quote of a field");
            } else {
                const std::size_t end = text.find_first_of(stops, pos);
                const std::size_t stop = end == std::u16string_view::npos ? text.size() : end;
                field.assign(text.substr(pos, stop - pos));
                pos = stop;
            }
            row.push_back(std::move(field));
            // A separator promises another field even at the end of the text, so a record "a"
            // followed by a tab has two fields, the second empty.
            if (pos < text.size() && text[pos] == separator) {
                ++pos;
                continue;
            }
            break;
        }
        // CR LF is taken as one record end, as is a lone CR or a lone LF.
        if (pos < text.size() && text[pos] == u'\r')
            ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace qv::standin

/*
 * Reads ACAD_TABLE entities into table shapes and writes edited cells back. On reading, each
 * table's tags pass through a state machine that gathers cells and remembers the byte range of
 * each replaceable value; the tables are then matched with their second copy and their block and
 * handed to the drawing. On writing, changed cells become edits at those byte ranges, which are
 * spliced into the source bytes, so the tags between them come out unchanged. The ranges are
 * offsets into the whole file, so an edit must be applied to the same bytes that were read.
 */
#include "standin/dxf/acad_table.h"

#include "standin/dxf/group_code.h"
#include "standin/dxf/table_block.h"
#include "standin/dxf/tag_cursor.h"

#include <algorithm>

namespace qv::standin {

namespace {

constexpr int kCellType = 171;
constexpr int kMergeColumns = 175;
constexpr int kMergeRows = 176;
constexpr int kCellTextHeight = 140;
constexpr int kRowHeight = 141;
constexpr int kColumnWidth = 142;
constexpr int kRowCount = 91;
constexpr int kColumnCount = 92;
using group::kDisplayString;
using group::kSubclass;
using group::kValueEnd;
using group::kValueFlags;
using group::kValueType;
constexpr int kValueBegin = 301;
constexpr int kTextPiece = 2;      // in a cell of the older form
constexpr int kValuePiece = 3;     // in a value record, beside 2
constexpr int kEmptyValueFlag = 1; // of 93
constexpr int kStringType = 4;     // of 90

// Tags read again from a span already read once need no file name for errors.
const std::string kNoFile;

// A text's pieces as the file holds them: pieces of at most 250 characters in group 2, the last in group 1. A
// piece ends before a surrogate pair rather than inside it.
std::vector<UString> pieces(const UString& content) {
    constexpr std::size_t kPiece = 250;
    std::vector<UString> out;
    std::size_t begin = 0;
    // 600 characters give pieces of 250, 250 and 100. Exactly 250 stay in one piece, and an empty
    // content still gives one empty piece.
    while (content.size() - begin > kPiece) {
        std::size_t length = kPiece;
        const char16_t last = content[begin + length - 1];
        // A high surrogate in the last place moves to the next piece, which makes this one 249
        // units long.
        if (last >= 0xD800 && last <= 0xDBFF)
            --length;
        out.push_back(content.substr(begin, length));
        begin += length;
    }
    out.push_back(content.substr(begin));
    return out;
}

// The code is right-aligned to three places, so 1 is written as two blanks and 1, while 302 stands
// as it is.
std::string tagText(int code, std::string_view value, const std::string& lineEnd) {
    std::string number = std::to_string(code);
    std::string out(number.size() < 3 ? 3 - number.size() : 0, ' ');
    return out.append(number).append(lineEnd).append(value).append(lineEnd);
}

// The tag with a new integer value, padded to the width the file gave it.
std::string withInteger(std::string_view bytes, const TagSpan& span, long long value) {
    // The span must begin at the tag's code line, since the cursor reads one tag from there.
    TagCursor cursor(bytes, kNoFile, span.begin);
    Tag tag;
    cursor.next(tag);
    std::string digits = std::to_string(value);
    const std::size_t width = tag.value.size();
    // Only a value that the file indented is padded: a 4 behind five blanks becomes a 0 behind
    // five blanks, while a bare 10 becomes a bare 0.
    if (digits.size() < width && tag.value.find_first_not_of(' ') != 0)
        digits.insert(0, width - digits.size(), ' ');
    std::string out(bytes.substr(tag.begin, tag.valueBegin - tag.begin));
    out.append(digits);
    out.append(bytes.substr(tag.valueBegin + tag.value.size(), tag.end - tag.valueBegin - tag.value.size()));
    return out;
}

// Gathers one table from its tags, fed in file order. The same group code means different things
// by subclass and by whether a cell or a value record is open, so the state decides where a tag
// goes. finish comes last and once, because it moves the table out.
class TableReader {
public:
    TableReader(const TextCodec& codec) : codec_(codec) {}

    void feed(const Tag& tag) {
        if (tag.code == kSubclass) {
            subclass_ = trimmed(tag.value);
            return;
        }
        if (subclass_ == "AcDbBlockReference") {
            if (tag.code == group::kName)
                table_.blockName = codec_.decode(trimmed(tag.value));
            else if (group::isCoordinate(tag.code) && group::pointOf(tag.code) == 0)
                parseDouble(tag.value, table_.insertion[static_cast<std::size_t>(group::axisOf(tag.code))]);
            return;
        }
        if (subclass_ != "AcDbTable")
            return;
        // Group 171 opens a cell, and nothing marks a cell's end, so the one before it is closed
        // here and the last one in finish.
        if (tag.code == kCellType) {
            finishCell();
            cell_ = TableCell{};
            long long type = 1;
            parseInteger(tag.value, type);
            cell_->textCell = type == 1;
            inValue_ = false;
            textPieces_.clear();
            // Until a later leading group moves it, this is where a text would be inserted if the
            // cell turns out to have none.
            lastHeader_ = tag.end;
            return;
        }
        // Row and column counts are taken only before the first cell; from then on 91 and 92 are
        // the cell's own.
        if (!cell_) {
            tableTag(tag);
            return;
        }
        cellTag(tag);
    }

    std::optional<TableShape> finish() {
        finishCell();
        // Too few cells for the grid means no table at all, as cell() indexes without a check.
        // Surplus cells are cut off below, and missing heights or widths are filled with 0.
        if (table_.rows <= 0 || table_.columns <= 0 ||
            table_.cells.size() < static_cast<std::size_t>(table_.rows) * static_cast<std::size_t>(table_.columns))
            return std::nullopt;
        table_.cells.resize(static_cast<std::size_t>(table_.rows) * static_cast<std::size_t>(table_.columns));
        table_.rowHeights.resize(static_cast<std::size_t>(table_.rows), 0);
        table_.columnWidths.resize(static_cast<std::size_t>(table_.columns), 0);
        for (int r = 0; r < table_.rows; ++r)
            for (int c = 0; c < table_.columns; ++c) {
                // The walk goes row by row, so a range's anchor is met before the cells it covers.
                // If (0, 0) spans two columns, (0, 1) is marked covered and then skipped, and its
                // own merge counts have no effect.
                const TableCell& anchor = table_.cell(r, c);
                if (anchor.covered)
                    continue;
                for (int rr = r; rr < std::min(table_.rows, r + anchor.mergeRows); ++rr)
                    for (int cc = c; cc < std::min(table_.columns, c + anchor.mergeColumns); ++cc)
                        if (rr != r || cc != c)
                            table_.cell(rr, cc).covered = true;
            }
        return std::move(table_);
    }

private:
    void tableTag(const Tag& tag) {
        long long count = 0;
        double value = 0;
        // The first count that parses wins; a later 91 or 92 before the cells does not resize the
        // table.
        if (tag.code == kRowCount && !rowsSeen_ && parseInteger(tag.value, count)) {
            rowsSeen_ = true;
            // Clamping before the cast keeps a huge count from overflowing int.
            table_.rows = static_cast<int>(std::clamp<long long>(count, 0, kMostCells));
        } else if (tag.code == kColumnCount && !columnsSeen_ && parseInteger(tag.value, count)) {
            columnsSeen_ = true;
            table_.columns = static_cast<int>(std::clamp<long long>(count, 0, kMostCells));
        } else if (tag.code == kRowHeight && parseDouble(tag.value, value)) {
            table_.rowHeights.push_back(value);
        } else if (tag.code == kColumnWidth && parseDouble(tag.value, value)) {
            table_.columnWidths.push_back(value);
        } else if (group::isCoordinate(tag.code) && group::pointOf(tag.code) == 1) {
            parseDouble(tag.value, table_.direction[static_cast<std::size_t>(group::axisOf(tag.code))]);
        }
        // Each count may pass alone while the product is too large: 2000 rows by 1000 columns make
        // 2,000,000 cells. Both are then set to 0, which makes finish return no table. The product
        // is taken in 64 bits, since two clamped counts can exceed int.
        if (static_cast<long long>(table_.rows) * table_.columns > kMostCells)
            table_.rows = table_.columns = 0;
    }

    void cellTag(const Tag& tag) {
        TableCell& cell = *cell_;
        TableCellSource& source = cell.source;
        long long count = 0;
        // A value record takes precedence over text groups met earlier in the cell, so what they
        // gathered is dropped.
        if (tag.code == kValueBegin) {
            inValue_ = true;
            source.valueRecord = true;
            textPieces_.clear();
            source.text = {};
            return;
        }
        if (tag.code == kValueEnd) {
            inValue_ = false;
            return;
        }
        if (inValue_) {
            if (tag.code == kValueFlags)
                source.flags = {tag.begin, tag.end, true};
            else if (tag.code == kValueType) {
                source.type = {tag.begin, tag.end, true};
                // An empty span right behind the type tag: if the record holds no text, a new one
                // is inserted here. A text tag that follows replaces it with its own range.
                source.text = {tag.end, tag.end, false};
            } else if (tag.code == kDisplayString)
                source.display = {tag.begin, tag.end, true};
            else if (tag.code == group::kPrimaryText || tag.code == kTextPiece || tag.code == kValuePiece)
                textTag(tag);
            return;
        }
        // Once a record has been seen, the cell's groups outside it are passed over, so merge
        // counts and text height are taken only from before the record.
        if (source.valueRecord)
            return;
        switch (tag.code) {
        case kMergeColumns:
            // The lower bound of 1 makes a cell span at least itself, even when the file says 0.
            if (parseInteger(tag.value, count))
                cell.mergeColumns = static_cast<int>(std::clamp<long long>(count, 1, kMostCells));
            break;
        case kMergeRows:
            if (parseInteger(tag.value, count))
                cell.mergeRows = static_cast<int>(std::clamp<long long>(count, 1, kMostCells));
            break;
        case kCellTextHeight:
            parseDouble(tag.value, cell.textHeight);
            break;
        case group::kPrimaryText:
        case kTextPiece:
            textTag(tag);
            break;
        default:
            // A text of the older form goes after the cell's leading groups (171 to 179, 145 and 91, 92 of its
            // overrides) where the cell has none.
            if (textPieces_.empty() && ((tag.code >= kCellType && tag.code <= 179) || tag.code == 145 ||
                                        tag.code == kRowCount || tag.code == kColumnCount))
                lastHeader_ = tag.end;
        }
    }

    // Joins the pieces of one text into a single span, from the first piece's begin to the latest
    // one's end, so that an edit replaces them all together.
    void textTag(const Tag& tag) {
        TagSpan& text = cell_->source.text;
        if (textPieces_.empty() || !text.present)
            text = {tag.begin, tag.end, true};
        else
            text.end = tag.end;
        textPieces_.append(tag.value);
    }

    void finishCell() {
        if (!cell_)
            return;
        TableCell& cell = *cell_;
        // Begin and end are equal here, so an edit inserts text without removing a byte.
        if (!cell.source.valueRecord && !cell.source.text.present)
            cell.source.text = {lastHeader_, lastHeader_, false};
        // The raw pieces are joined before they are decoded, so a character's bytes divided
        // between two pieces still meet.
        cell.content = codec_.decode(textPieces_);
        // Equal on reading; a later difference between the two is what marks the cell as edited.
        cell.original = cell.content;
        table_.cells.push_back(std::move(cell));
        cell_.reset();
        textPieces_.clear();
    }

    // Far more cells than any table has: a damaged count cannot make the host allocate without bound.
    static constexpr long long kMostCells = 1'000'000;

    const TextCodec& codec_;
    // A view, not a copy: the bytes being read must outlive the reader.
    std::string_view subclass_;
    TableShape table_;
    bool rowsSeen_ = false;
    bool columnsSeen_ = false;
    std::optional<TableCell> cell_;
    bool inValue_ = false;
    // Raw file bytes of the current cell's text, not yet decoded.
    std::string textPieces_;
    std::size_t lastHeader_ = 0;
};

} // namespace

std::optional<TableShape> readAcadTable(std::string_view bytes, SourceSpan span, const std::string& file,
                                        const TextCodec& codec) {
    // The bytes are cut only at the end, not at the beginning, so that tag offsets remain offsets
    // into the whole file.
    TagCursor cursor(bytes.substr(0, span.end), file, span.begin);
    Tag tag;
    TableReader reader(codec);
    bool first = true;
    while (cursor.next(tag)) {
        if (first) {
            first = false;
            continue; // the entity's "0 ACAD_TABLE"
        }
        // The next group 0 begins another entity, so the table's own tags end here.
        if (tag.code == group::kStart)
            break;
        reader.feed(tag);
    }
    return reader.finish();
}

void readAcadTables(Drawing& drawing, const std::string& file, const TextCodec& codec,
                    const TableObjectIndex& objects) {
    const std::string_view bytes = drawing.source.bytes;
    std::vector<std::pair<EntityId, TableShape>> found;
    std::vector<SourceSpan> spans;
    for (const Entity& entity : drawing.entities())
        if (entity.kind == ShapeKind::None && drawing.typeName(entity) == u"ACAD_TABLE")
            if (auto table = readAcadTable(bytes, entity.source(), file, codec)) {
                found.emplace_back(entity.id, std::move(*table));
                spans.push_back(entity.source());
            }
    // The pointers are taken only after found is complete, because a growing vector moves its
    // elements and would leave them dangling.
    std::vector<std::pair<SourceSpan, TableShape*>> tables;
    for (std::size_t i = 0; i < found.size(); ++i)
        tables.emplace_back(spans[i], &found[i].second);
    matchTableContents(bytes, tables, objects, codec, drawing.source.version);
    // Matching works on the tables in found, so it has to be finished before the loop below moves
    // them into the drawing.
    for (auto& [id, table] : found)
        matchTableBlock(drawing, table);
    for (auto& [id, table] : found)
        drawing.addTable(id, std::move(table));
}

// Every piece but the last gets pieceCode and the last gets group 1, so a short text is a single
// group 1.
std::string textGroups(const UString& content, const TextCodec& codec, const std::string& lineEnd, int pieceCode) {
    std::string text;
    const std::vector<UString> parts = pieces(content);
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += tagText(i + 1 < parts.size() ? pieceCode : group::kPrimaryText, codec.encode(parts[i]), lineEnd);
    return text;
}

// Serves both cell forms: the text is replaced or inserted in either, while flags, type and
// display string exist only in a value record. Nothing is written here; edits are appended with
// offsets into bytes, and tags the record lacks are not added.
void valueRecordEdits(std::string_view bytes, const TableCellSource& source, const UString& content,
                      const TextCodec& codec, const std::string& lineEnd, std::vector<TagEdit>& edits) {
    const bool empty = content.empty();
    // An emptied value record holds no text at all, as the host writes an empty cell; a cell of the older
    // form keeps an empty group 1 where it had one.
    edits.push_back(
        {source.text.begin, source.text.end,
         !empty || (!source.valueRecord && source.text.present) ? textGroups(content, codec, lineEnd) : std::string()});
    if (!source.valueRecord)
        return;
    if (source.flags.present) {
        TagCursor cursor(bytes, kNoFile, source.flags.begin);
        Tag tag;
        cursor.next(tag);
        long long flags = 0;
        parseInteger(tag.value, flags);
        // Only the lowest bit changes and the others stay as the file has them: emptying a cell
        // turns 6 into 7, filling it turns 7 into 6.
        flags = empty ? (flags | kEmptyValueFlag) : (flags & ~static_cast<long long>(kEmptyValueFlag));
        edits.push_back({source.flags.begin, source.flags.end, withInteger(bytes, source.flags, flags)});
    }
    // The type follows the content: 0 for an emptied record, 4 for one that now holds a string.
    if (source.type.present)
        edits.push_back({source.type.begin, source.type.end, withInteger(bytes, source.type, empty ? 0 : kStringType)});
    if (source.display.present)
        edits.push_back(
            {source.display.begin, source.display.end, tagText(kDisplayString, codec.encode(content), lineEnd)});
}

// Copies the span and puts each edit's text in place of its range. The edits may come in any order
// but must lie inside the span and not overlap: the gap between two is an unsigned difference,
// which would wrap. Without edits the span comes back byte for byte.
std::string withEdits(std::string_view bytes, SourceSpan span, std::vector<TagEdit> edits) {
    // The type tag ends where a new text begins: the type's edit goes first.
    std::stable_sort(edits.begin(), edits.end(), [](const TagEdit& a, const TagEdit& b) {
        // At an equal begin the shorter range goes first, so an insertion at 110 comes before a
        // replacement of 110 to 130 and the cursor does not move backwards.
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    std::string out;
    std::size_t cursor = span.begin;
    for (const TagEdit& edit : edits) {
        out.append(bytes.substr(cursor, edit.begin - cursor));
        out.append(edit.text);
        cursor = edit.end;
    }
    out.append(bytes.substr(cursor, span.end - cursor));
    return out;
}

// tagText has internal linkage; this gives callers elsewhere the same tag layout.
std::string tagLines(int code, std::string_view value, const std::string& lineEnd) {
    return tagText(code, value, lineEnd);
}

std::string withIntegerValue(std::string_view bytes, const TagSpan& span, long long value) {
    return withInteger(bytes, span, value);
}

// Returns the table's own span, not the whole file. Unchanged cells add no edit, and a changed
// cell that is not a text cell is skipped, so its tags stay as they are.
std::string rewriteAcadTable(std::string_view bytes, SourceSpan span, const TableShape& table, const TextCodec& codec,
                             const std::string& lineEnd) {
    std::vector<TagEdit> edits;
    for (const TableCell& cell : table.cells)
        if (cell.content != cell.original && cell.textCell)
            valueRecordEdits(bytes, cell.source, cell.content, codec, lineEnd, edits);
    return withEdits(bytes, span, std::move(edits));
}

} // namespace qv::standin

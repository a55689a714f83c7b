/*
 * Finds the second copy of a table's cells among the objects, checks it against the table and
 * writes edits into it at byte positions. TableObjectIndex::tag first notes the objects and their
 * spans; matchTableContents then follows handles from entity to copy, reads the copy with readCopy
 * and lets mismatch decide its state. Only a matched copy gets its cells stored, and
 * rewriteTableContent indexes them in step with the table's own, so it needs a matched table. All
 * spans are offsets into the same bytes, which must stay unchanged from the first step to the
 * last.
 */
#include "standin/dxf/table_content.h"

#include "standin/dxf/acad_table.h"
#include "standin/dxf/group_code.h"

#include <algorithm>
#include <set>

namespace qv::standin {

namespace {

constexpr int kOwnedHandle = 360;
constexpr int kSoftHandle = 350;
constexpr int kMarkerEnd = 309;
constexpr int kValueName = 300;
constexpr int kDataMapValue = 301;
using group::kDisplayString;
using group::kSubclass;
using group::kValueEnd;
using group::kValueFlags;
using group::kValueType;
constexpr int kContentCount = 95;
// Codes are shared: 90 is the column count here, a content's type after CELLCONTENT_BEGIN and the
// data type in a value record, so readCopy must know where it stands before it reads one.
constexpr int kColumnCount = 90;
constexpr int kRowCount = 91;
constexpr int kTextPiece = 2;
constexpr int kValuePiece = 3;
constexpr int kValueContent = 1; // of the 90 after CELLCONTENT_BEGIN
constexpr int kValueMore = 94;
constexpr int kFormatFlag = 170;

// TagCursor keeps a reference to the file name, so the name must outlive every cursor; a temporary
// string would not.
const std::string kNoFile;

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The handle the first tag of code after the tag for which found() holds gives, within the object's tags.
template <typename Found>
std::optional<std::uint64_t> handleAfter(std::string_view bytes, SourceSpan span, Found found,
                                         std::initializer_list<int> codes) {
    // The text is cut at the span's end but not at its start, so that tag offsets count from the
    // start of bytes.
    TagCursor cursor(bytes.substr(0, span.end), kNoFile, span.begin);
    Tag tag;
    bool seen = false;
    while (cursor.next(tag)) {
        if (!seen) {
            seen = found(tag);
            continue;
        }
        if (std::find(codes.begin(), codes.end(), tag.code) != codes.end()) {
            std::uint64_t handle = 0;
            return parseHandle(trimmed(tag.value), handle) ? std::optional(handle) : std::nullopt;
        }
        // Past one of these tags a handle would belong to another object, group or entry: a
        // dictionary entry that has no handle must not borrow the next one's.
        if (tag.code == group::kStart || tag.code == group::kApplicationGroup || tag.code == group::kAdditionalText)
            return std::nullopt;
    }
    return std::nullopt;
}

// The handle of the TABLECONTENT the table entity leads to, if it leads to one.
std::optional<std::uint64_t> contentHandle(std::string_view bytes, SourceSpan entity, const TableObjectIndex& objects) {
    const auto dictionary =
        handleAfter(bytes, entity,
                    [](const Tag& tag) {
                        return tag.code == group::kApplicationGroup && trimmed(tag.value) == "{ACAD_XDICTIONARY";
                    },
                    {kOwnedHandle});
    const TableObjectIndex::Object* object = dictionary ? objects.find(*dictionary) : nullptr;
    if (!object || object->type != "DICTIONARY")
        return std::nullopt;
    const auto record =
        handleAfter(bytes, object->span,
                    [](const Tag& tag) {
                        return tag.code == group::kAdditionalText && trimmed(tag.value) == "ACAD_XREC_ROUNDTRIP";
                    },
                    {kOwnedHandle, kSoftHandle});
    object = record ? objects.find(*record) : nullptr;
    if (!object || object->type != "XRECORD")
        return std::nullopt;
    // The handle is returned without a look at the index, so that the caller can tell a table that
    // names no copy from one whose copy is absent.
    return handleAfter(bytes, object->span,
                       [](const Tag& tag) {
                           return tag.code == group::kApplicationGroup &&
                                  trimmed(tag.value) == "ACAD_ROUNDTRIP_2008_TABLE_ENTITY";
                       },
                       {kOwnedHandle});
}

// What the copy holds: its rows of cells, each with its text as read.
struct CopyReading {
    int columns = -1;
    int rows = -1;
    std::vector<int> cellsPerRow;
    // cells, texts, contents and valueContents gain one entry each per cell, so k names the same
    // cell in all four.
    std::vector<TableContentCell> cells;
    std::vector<std::string> texts;  // raw, pieces joined
    std::vector<int> contents;       // how many contents each cell has
    std::vector<bool> valueContents; // whether each content seen so far is a value
    UString problem;
};

CopyReading readCopy(std::string_view bytes, SourceSpan span) {
    CopyReading out;
    TagCursor cursor(bytes.substr(0, span.end), kNoFile, span.begin);
    Tag tag;
    std::vector<std::string_view> open; // the markers ..._BEGIN not closed yet
    bool linked = false;
    bool inValue = false;
    bool cellValue = false; // the value record is a cell content's
    bool contentTypeNext = false;
    bool first = true;
    const auto inside = [&](std::string_view marker) { return !open.empty() && open.back() == marker; };
    while (cursor.next(tag)) {
        if (first) {
            first = false;
            continue;
        }
        if (tag.code == group::kStart)
            break;
        const std::string_view value = trimmed(tag.value);
        // A value record is handled before the markers, so a cell text such as "PART_BEGIN" in
        // group 1 opens nothing.
        if (inValue) {
            if (tag.code == kValueEnd) {
                inValue = false;
                continue;
            }
            if (!cellValue)
                continue;
            TableCellSource& source = out.cells.back().value;
            std::string& text = out.texts.back();
            if (tag.code == kValueFlags) {
                source.flags = {tag.begin, tag.end, true};
            } else if (tag.code == kValueType) {
                source.type = {tag.begin, tag.end, true};
                // Until a text tag comes, this empty span holds the place right after the data
                // type for a record without text.
                source.text = {tag.end, tag.end, false};
            } else if (tag.code == kDisplayString) {
                source.display = {tag.begin, tag.end, true};
            } else if (tag.code == group::kPrimaryText || tag.code == kTextPiece || tag.code == kValuePiece) {
                // The pieces share one span from the first to the last: tags at 100 to 120 and 120
                // to 135 give 100 to 135. The values are joined untrimmed, as blanks belong to the
                // text.
                if (!source.text.present)
                    source.text = {tag.begin, tag.end, true};
                else
                    source.text.end = tag.end;
                text.append(tag.value);
            }
            continue;
        }
        if (tag.code == kSubclass) {
            linked = value == "AcDbLinkedTableData";
            continue;
        }
        if (tag.code == group::kPrimaryText && endsWith(value, "_BEGIN")) {
            const std::string_view name = value.substr(0, value.size() - 6);
            if (name == "LINKEDTABLEDATAROW") {
                out.cellsPerRow.push_back(0);
            } else if (name == "LINKEDTABLEDATACELL") {
                if (out.cellsPerRow.empty())
                    out.cellsPerRow.push_back(0);
                ++out.cellsPerRow.back();
                out.cells.emplace_back();
                out.texts.emplace_back();
                out.contents.push_back(0);
                out.valueContents.push_back(true);
            } else if (name == "CELLCONTENT" && inside("LINKEDTABLEDATACELL")) {
                ++out.contents.back();
                contentTypeNext = true;
            }
            open.push_back(name);
            continue;
        }
        if (tag.code == kMarkerEnd && endsWith(value, "_END")) {
            const std::string_view name = value.substr(0, value.size() - 4);
            const auto found = std::find(open.rbegin(), open.rend(), name);
            // A stray end (some writers close a data map twice) closes nothing.
            if (found == open.rend())
                continue;
            // The end noted is the start of the cell's end marker, because rewriteTableContent
            // inserts a new content there.
            if (name == "LINKEDTABLEDATACELL" && !out.cells.empty())
                out.cells.back().end = tag.begin;
            // The reverse iterator's base() lies one past the marker found, hence the prev.
            // Markers opened after it and not yet ended go with it: with A, B and C open, the end
            // of B leaves A.
            open.erase(std::prev(found.base()), open.end());
            continue;
        }
        // Only the first 90 after CELLCONTENT_BEGIN is the type. One content of another type marks
        // the cell for good, as the flag is not set back.
        if (contentTypeNext && tag.code == kValueType) {
            contentTypeNext = false;
            long long type = 0;
            parseInteger(value, type);
            if (type != kValueContent)
                out.valueContents.back() = false;
            continue;
        }
        if ((tag.code == kValueName && value == "VALUE") || (tag.code == kDataMapValue && value == "DATAMAP_VALUE")) {
            inValue = true;
            // Only the first content's record gives the cell's text. A record of a data map or of
            // a further content sets inValue too, so that its groups are skipped up to its end.
            cellValue = tag.code == kValueName && inside("CELLCONTENT") && out.contents.back() == 1;
            if (cellValue) {
                out.cells.back().hasContent = true;
                out.cells.back().value.valueRecord = true;
            }
            continue;
        }
        if (inside("LINKEDTABLEDATACELL") && tag.code == kContentCount) {
            out.cells.back().count = {tag.begin, tag.end, true};
            continue;
        }
        // Within the markers 90 and 91 mean other things, so the counts are read only with none
        // open. Each is set once: after 90 with 3 and 91 with 5, later ones change nothing.
        if (open.empty() && linked) {
            long long count = 0;
            if (tag.code == kColumnCount && out.columns < 0 && parseInteger(value, count))
                out.columns = static_cast<int>(count);
            else if (tag.code == kRowCount && out.columns >= 0 && out.rows < 0 && parseInteger(value, count))
                out.rows = static_cast<int>(count);
        }
    }
    return out;
}

// Why the copy cannot be tied to the table's cells; empty when it can.
UString mismatch(const CopyReading& copy, const TableShape& table, const TextCodec& codec) {
    // These sizes must agree before the loop below may use one index for the copy's cells and the
    // table's.
    if (copy.rows != table.rows || copy.columns != table.columns ||
        copy.cellsPerRow.size() != static_cast<std::size_t>(table.rows) || copy.cells.size() != table.cells.size())
        return u"its copy of the cells among the objects (TABLECONTENT) has other rows or columns than the table";
    // The total does not show how cells fall into rows: in a table of 2 rows and 3 columns, rows
    // of 2 and 4 cells also make 6.
    for (int cells : copy.cellsPerRow)
        if (cells != table.columns)
            return u"a row of its copy of the cells among the objects (TABLECONTENT) has another number of cells";
    for (std::size_t k = 0; k < table.cells.size(); ++k) {
        const TableCell& cell = table.cells[k];
        if (!cell.textCell)
            continue;
        if (copy.contents[k] > 1 || !copy.valueContents[k])
            return u"a cell of its copy of the cells among the objects (TABLECONTENT) holds more than one text";
        // Compared with original and not content, because the copy's bytes hold the text from
        // before any edit.
        if (codec.decode(copy.texts[k]) != cell.original)
            return u"its copy of the cells among the objects (TABLECONTENT) holds other texts than the table";
        // rewriteTableContent gives an empty cell a content by changing its 95 tag, so that tag
        // has to be there.
        if (!copy.cells[k].hasContent && !copy.cells[k].count.present)
            return u"an empty cell of its copy of the cells among the objects (TABLECONTENT) gives no content count";
    }
    return {};
}

} // namespace

void TableObjectIndex::close(std::size_t end) {
    // An object without a readable handle is dropped, as nothing could lead to it. The type is
    // tested before the move empties it.
    if (open_ && openHandle_) {
        open_->span.end = end;
        if (open_->type == "TABLECONTENT")
            contents_.push_back(*openHandle_);
        objects_[*openHandle_] = std::move(*open_);
    }
    open_.reset();
    openHandle_.reset();
}

// Each start tag closes the object before it. The last object is therefore stored only when ENDSEC
// arrives.
void TableObjectIndex::tag(const Tag& tag) {
    if (tag.code == group::kStart) {
        close(tag.begin);
        const std::string_view type = trimmed(tag.value);
        // Only the objects a table's copy is reached through are kept: a drawing has many others.
        if (type == "DICTIONARY" || type == "XRECORD" || type == "TABLECONTENT")
            open_ = Object{std::string(type), {tag.begin, tag.begin}};
        return;
    }
    std::uint64_t handle = 0;
    if (open_ && !openHandle_ && tag.code == group::kHandle && parseHandle(trimmed(tag.value), handle))
        openHandle_ = handle;
}

const TableObjectIndex::Object* TableObjectIndex::find(std::uint64_t handle) const {
    const auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : &found->second;
}

void matchTableContents(std::string_view bytes, std::vector<std::pair<SourceSpan, TableShape*>>& found,
                        const TableObjectIndex& objects, const TextCodec& codec, const std::string& version) {
    std::set<std::uint64_t> claimed;
    for (auto& [entity, table] : found) {
        TableContentCopy& copy = table->copy;
        const std::optional<std::uint64_t> handle = contentHandle(bytes, entity, objects);
        if (!handle)
            continue;
        claimed.insert(*handle);
        const TableObjectIndex::Object* object = objects.find(*handle);
        if (!object || object->type != "TABLECONTENT") {
            copy.state = CopyState::Unmatched;
            copy.problem = u"the copy of its cells among the objects (TABLECONTENT) it names is not in the file";
            continue;
        }
        copy.span = object->span;
        CopyReading reading = readCopy(bytes, object->span);
        copy.problem = mismatch(reading, *table, codec);
        copy.state = copy.problem.empty() ? CopyState::Matched : CopyState::Unmatched;
        if (copy.state == CopyState::Matched)
            copy.cells = std::move(reading.cells);
    }
    // A copy no table leads to may be any table's: a table that leads to none takes no edit then.
    const bool strays = std::any_of(objects.contents().begin(), objects.contents().end(),
                                    [&](std::uint64_t handle) { return !claimed.contains(handle); });
    // Version codes are of equal length, so text order is their age order: "AC1018" sorts before
    // "AC1021", the code of R2007.
    if (!strays || version < "AC1021")
        return;
    for (auto& [entity, table] : found)
        if (table->copy.state == CopyState::None) {
            table->copy.state = CopyState::Unmatched;
            table->copy.problem = u"the file keeps a copy of table cells among its objects (TABLECONTENT) that "
                                  u"cannot be tied to this table";
        }
}

std::string rewriteTableContent(std::string_view bytes, const TableShape& table, const TextCodec& codec,
                                const std::string& lineEnd) {
    // Edits are gathered with offsets into the unedited bytes and applied together at the end, so
    // that none shifts the place of another.
    std::vector<TagEdit> edits;
    for (std::size_t k = 0; k < table.cells.size(); ++k) {
        const TableCell& cell = table.cells[k];
        if (cell.content == cell.original || !cell.textCell)
            continue;
        const TableContentCell& copy = table.copy.cells[k];
        if (copy.hasContent) {
            valueRecordEdits(bytes, copy.value, cell.content, codec, lineEnd, edits);
            continue;
        }
        if (cell.content.empty())
            continue;
        // A cell without a content gets one: a value of a text, with no format of its own.
        edits.push_back({copy.count.begin, copy.count.end, withIntegerValue(bytes, copy.count, 1)});
        // The new content must agree with the count set to 1 above. The first 90 precedes VALUE
        // because readCopy takes it for the content type, and the text is written twice, as text
        // groups and as display string.
        std::string record =
            tagLines(kDisplayString, "CONTENT", lineEnd) + tagLines(group::kPrimaryText, "CELLCONTENT_BEGIN", lineEnd) +
            tagLines(kValueType, "1", lineEnd) + tagLines(kValueName, "VALUE", lineEnd) +
            tagLines(kValueFlags, "2", lineEnd) + tagLines(kValueType, "4", lineEnd) +
            textGroups(cell.content, codec, lineEnd) + tagLines(kValueMore, "0", lineEnd) +
            tagLines(kValueName, "", lineEnd) + tagLines(kDisplayString, codec.encode(cell.content), lineEnd) +
            tagLines(kValueEnd, "ACVALUE_END", lineEnd) + tagLines(kRowCount, "0", lineEnd) +
            tagLines(kMarkerEnd, "CELLCONTENT_END", lineEnd) +
            tagLines(group::kPrimaryText, "FORMATTEDCELLCONTENT_BEGIN", lineEnd) + tagLines(kFormatFlag, "0", lineEnd) +
            tagLines(kMarkerEnd, "FORMATTEDCELLCONTENT_END", lineEnd);
        // An empty span makes this an insertion, placed just before the cell's end marker.
        edits.push_back({copy.end, copy.end, std::move(record)});
    }
    return withEdits(bytes, table.copy.span, std::move(edits));
}

} // namespace qv::standin

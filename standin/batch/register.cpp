/*
 * Writes and reads a drawing register as a workbook or as CSV, chosen by the file name. Both
 * directions go through RegisterEntry: the workbook keeps an entry for every drawing and its cells
 * on a sheet found by name, while CSV spreads the cells over records and readCsv gathers them
 * again by path. The pick settings travel as four trailing columns whose order pickFields, pickOf
 * and the two headers share. Errors from the table readers and writers are turned into
 * RegisterError on the way out.
 */
#include "standin/batch/register.h"

#include "standin/batch/csv_table.h"
#include "standin/batch/table_file.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/batch/xlsx_table.h"
#include "standin/dxf/file_replacement.h"
#include "standin/dxf/input_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

namespace qv::standin {

const char kRead[] = "read";
const char kUnreadable[] = "unreadable";
const char kNoTable[] = "no table";
const char kTimedOut[] = "timed out";
const char kFailed[] = "failed";

namespace {

constexpr char kIndexSheet[] = "index";
// writeWorkbook fills its rows in this order and readWorkbook takes the columns up to "sheet" by
// position, so a change here must be made in both. The last four headings must stay the pick
// settings.
const std::vector<UString> kIndexHeader = {u"path",  u"sha256", u"status",    u"rows × columns", u"message",
                                           u"sheet", u"window", u"tolerance", u"encoding",       u"layout"};
// A register from before the pick settings were kept ends with "text", one from before the layout was kept with
// "encoding".
const std::vector<UString> kCsvHeader = {u"file",   u"sha256",    u"row",      u"column", u"text",
                                         u"window", u"tolerance", u"encoding", u"layout"};
// The lengths of the two older headers, each a leading part of kCsvHeader. New fields therefore
// belong at its end.
constexpr std::size_t kCsvFieldsWithoutPick = 5;
constexpr std::size_t kCsvFieldsWithoutLayout = 8;
constexpr std::size_t kPickColumns = 4;

// The order must match the last four names in kIndexHeader and kCsvHeader, since the fields are
// appended without their headings.
std::vector<UString> pickFields(const PickSettings& pick) {
    return {fromUtf8(pick.window), fromUtf8(pick.tolerance), fromUtf8(pick.encoding), fromUtf8(pick.layout)};
}

PickSettings pickOf(const UString& window, const UString& tolerance, const UString& encoding, const UString& layout) {
    return {toUtf8(window), toUtf8(tolerance), toUtf8(encoding), toUtf8(layout)};
}

std::string pickText(const PickSettings& pick) {
    return "window \"" + pick.window + "\", tolerance \"" + pick.tolerance + "\", encoding \"" + pick.encoding +
           "\", layout \"" + pick.layout + "\"";
}

// Excel's rules for a sheet name: at most 31 characters, none of : \ / ? * [ ], unique regardless of case. The
// drawing's number in the index comes first, which keeps every name unique and never "index".
std::string sheetName(std::size_t number, const std::string& path) {
    // Drawing 12 at "plans/A[1].dxf" becomes "12 A_1_". The apostrophe is replaced too, as Excel
    // refuses it at either end of a sheet name.
    UString name = fromUtf8(std::to_string(number) + " " + std::filesystem::path(path).stem().string());
    for (char16_t& c : name)
        if (UString(u":\\/?*[]'").find(c) != UString::npos)
            c = u'_';
    if (name.size() > 31) {
        name.resize(31);
        // The cut counts UTF-16 units and may fall inside a surrogate pair; a high half left alone
        // at the end is dropped, leaving 30 units.
        if (name.back() >= 0xD800 && name.back() <= 0xDBFF)
            name.pop_back();
    }
    return toUtf8(name);
}

std::string shapeText(const TsvRows& cells) {
    if (cells.empty())
        return "";
    // The first row stands for the width of all rows: 3 rows whose first has 5 cells give "3 × 5".
    return std::to_string(cells.size()) + " × " + std::to_string(cells.front().size());
}

// Accepts plain digits from 1 up. Empty text, "0", "-1", "2x" and a number too large for size_t
// all throw, with where naming the place. Callers subtract 1 from the result, so 0 must not get
// through.
std::size_t positiveNumber(const UString& text, const std::string& where) {
    const std::string digits = toUtf8(text);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0)
        throw RegisterError(where + ": \"" + digits + "\" is not a row or column number");
    return value;
}

void writeWorkbook(const std::string& path, const std::vector<RegisterEntry>& entries) {
    std::vector<XlsxSheet> sheets(1);
    sheets[0].name = kIndexSheet;
    sheets[0].rows.push_back(kIndexHeader);
    // One width for each of the ten headings in kIndexHeader.
    sheets[0].widthPixels = {320, 480, 80, 100, 320, 200, 160, 80, 80, 120};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RegisterEntry& entry = entries[i];
        // The number is the drawing's place in entries, counting those that were not read, so
        // sheet numbers may have gaps: with the second drawing unreadable, the sheets start with 1
        // and 3.
        const std::string sheet = entry.status == kRead ? sheetName(i + 1, entry.path) : "";
        std::vector<UString> row{fromUtf8(entry.path),    fromUtf8(entry.sha256),
                                 fromUtf8(entry.status),  fromUtf8(shapeText(entry.cells)),
                                 fromUtf8(entry.message), fromUtf8(sheet)};
        const std::vector<UString> pick = pickFields(entry.pick);
        row.insert(row.end(), pick.begin(), pick.end());
        sheets[0].rows.push_back(std::move(row));
        // The sheets follow the index in the order of its rows. An entry that was not read has an
        // empty sheet name and appears in the index alone.
        if (!sheet.empty())
            sheets.push_back({sheet, entry.cells, entry.widthPixels});
    }
    try {
        writeXlsx(path, sheets);
    } catch (const XlsxError& e) {
        throw RegisterError(e.what());
    }
}

std::vector<RegisterEntry> readWorkbook(const std::string& path) {
    std::vector<XlsxSheet> sheets;
    try {
        sheets = readXlsx(readInputFile(path), path);
    } catch (const std::runtime_error& e) {
        throw RegisterError(e.what());
    }
    // The index must come first: its name is what tells a register from other workbooks.
    if (sheets.empty() || sheets[0].name != kIndexSheet)
        throw RegisterError(path + ": the first sheet is not \"index\"; this is no drawing register");
    std::map<std::string, const XlsxSheet*> byName;
    // The map points into sheets, which must not be changed while it is in use.
    for (const XlsxSheet& sheet : sheets)
        byName[sheet.name] = &sheet;
    std::vector<RegisterEntry> entries;
    const TsvRows& index = sheets[0].rows;
    // The pick settings are found by their headings, so that a register without them still reads and a column a
    // person moved is still found; a column that is not there reads as empty.
    std::vector<std::size_t> pickColumn(kPickColumns, 0);
    if (!index.empty())
        for (std::size_t k = 0; k < kPickColumns; ++k) {
            // The four headings are the tail of kIndexHeader: with ten names, k = 0 gives number
            // 6, "window".
            const UString& heading = kIndexHeader[kIndexHeader.size() - kPickColumns + k];
            const auto at = std::find(index[0].begin(), index[0].end(), heading);
            pickColumn[k] = at == index[0].end() ? 0 : static_cast<std::size_t>(at - index[0].begin());
        }
    for (std::size_t r = 1; r < index.size(); ++r) {
        std::vector<UString> row = index[r];
        // Rows may end early where the last cells are empty; padding lets the fixed columns below
        // be read as empty text.
        row.resize(std::max(row.size(), kIndexHeader.size()));
        // A row without a path names no drawing and is skipped, even when other cells are filled.
        if (row[0].empty())
            continue;
        const auto pick = [&](std::size_t k) { return pickColumn[k] == 0 ? UString() : row[pickColumn[k]]; };
        // Column 3, the rows × columns text, is not read back; the shape comes from the cells
        // themselves.
        RegisterEntry entry{toUtf8(row[0]),
                            toUtf8(row[1]),
                            toUtf8(row[2]),
                            toUtf8(row[4]),
                            {},
                            {},
                            toUtf8(row[5]),
                            pickOf(pick(0), pick(1), pick(2), pick(3))};
        // The sheet name, not the status, decides whether cells are loaded. A name without its
        // sheet is an error, so that lost cells are not taken for an empty table.
        if (!entry.sheet.empty()) {
            const auto sheet = byName.find(entry.sheet);
            if (sheet == byName.end())
                throw RegisterError(path + ": the sheet \"" + entry.sheet + "\" of " + entry.path + " is missing");
            entry.cells = sheet->second->rows;
            entry.widthPixels = sheet->second->widthPixels;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void writeCsv(const std::string& path, const std::vector<RegisterEntry>& entries,
              const std::optional<std::string>& encoding) {
    // A drawing with no filled cell leaves no record at all, so its path, status and message do
    // not survive in CSV. A value in cells[0][2] is written with row 1 and column 3.
    TsvRows records{kCsvHeader};
    for (const RegisterEntry& entry : entries)
        for (std::size_t r = 0; r < entry.cells.size(); ++r)
            for (std::size_t c = 0; c < entry.cells[r].size(); ++c)
                if (!entry.cells[r][c].empty()) {
                    records.push_back({fromUtf8(entry.path), fromUtf8(entry.sha256), fromUtf8(std::to_string(r + 1)),
                                       fromUtf8(std::to_string(c + 1)), entry.cells[r][c]});
                    // The pick is repeated on every record, so each one can be read without the
                    // others; readCsv checks that they agree.
                    const std::vector<UString> pick = pickFields(entry.pick);
                    records.back().insert(records.back().end(), pick.begin(), pick.end());
                }
    try {
        // The whole text is built before replaceFile is called, so an error in formatCsv comes
        // before the register is touched.
        const std::string bytes = formatCsv(records, encoding);
        replaceFile(path, [&](const PutBytes& put) { put(bytes); });
    } catch (const std::runtime_error& e) {
        throw RegisterError(path + ": " + e.what());
    }
}

std::vector<RegisterEntry> readCsv(const std::string& path, const std::optional<std::string>& encoding) {
    TsvRows records;
    try {
        records = parseCsv(decodeTsvText(readInputFile(path), path, encoding));
    } catch (const TsvError& e) {
        // Only a TsvError gets the path put in front; the text of other errors is passed on as it
        // is.
        throw RegisterError(path + ": " + e.what());
    } catch (const std::runtime_error& e) {
        throw RegisterError(e.what());
    }
    // Gives the first fields names of kCsvHeader, so that headers of 5 and 8 fields are accepted
    // beside the full one of 9. Names and order must match exactly.
    const auto headerOf = [](std::size_t fields) {
        return std::vector<UString>(kCsvHeader.begin(), kCsvHeader.begin() + static_cast<std::ptrdiff_t>(fields));
    };
    if (records.empty() || (records[0] != kCsvHeader && records[0] != headerOf(kCsvFieldsWithoutPick) &&
                            records[0] != headerOf(kCsvFieldsWithoutLayout)))
        throw RegisterError(path +
                            ": the first line is not \"file,sha256,row,column,text,window,tolerance,encoding,layout\";"
                            " this is no drawing register");
    // The header's length holds for the whole file: a record with 9 fields under a header of 5 is
    // refused.
    const std::size_t fields = records[0].size();
    std::vector<RegisterEntry> entries;
    std::map<std::string, std::size_t> byPath;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::vector<UString>& record = records[i];
        const std::string where = path + ": line " + std::to_string(i + 1);
        // A blank line parses as one empty field and is passed over.
        if (record.size() == 1 && record[0].empty())
            continue;
        if (record.size() != fields)
            throw RegisterError(where + " has " + std::to_string(record.size()) + " fields, not " +
                                std::to_string(fields));
        const std::string file = toUtf8(record[0]);
        // Settings the older headers lack stay empty, which pushPick takes as not recorded.
        const PickSettings pick =
            fields > kCsvFieldsWithoutPick
                ? pickOf(record[5], record[6], record[7], fields > kCsvFieldsWithoutLayout ? record[8] : UString())
                : PickSettings{};
        // emplace does nothing when the path is already known. The map holds positions instead of
        // pointers because entries may move its elements as it grows.
        auto [at, added] = byPath.emplace(file, entries.size());
        // The first record of a path sets its sum and pick, and later records are held against
        // them. Records of one drawing need not stand together.
        if (added)
            entries.push_back(RegisterEntry{file, toUtf8(record[1]), kRead, "", {}, {}, "", pick});
        RegisterEntry& entry = entries[at->second];
        // Cells listed under two sums would come from two states of the file and cannot form one
        // table.
        if (entry.sha256 != toUtf8(record[1]))
            throw RegisterError(where + ": " + file + " has two SHA-256 sums");
        // One drawing's table was picked one way; records that disagree leave no way to tell which is meant.
        if (entry.pick != pick)
            throw RegisterError(where + ": " + file + " has two ways to pick its table: " + pickText(entry.pick) +
                                " and " + pickText(pick));
        const std::size_t row = positiveNumber(record[2], where), col = positiveNumber(record[3], where);
        // The table grows to hold the cell: a first record for row 3, column 2 makes three rows,
        // the first two empty and the third two cells wide.
        if (entry.cells.size() < row)
            entry.cells.resize(row);
        std::vector<UString>& cells = entry.cells[row - 1];
        if (cells.size() < col)
            cells.resize(col);
        // When a cell is listed twice, the later record replaces the earlier one.
        cells[col - 1] = record[4];
    }
    // Each row has grown only to its own last listed column, so the width can be known only after
    // all records are in. Rows of 2 and 5 cells give a shape of 5 columns.
    for (RegisterEntry& entry : entries) {
        std::size_t cols = 0;
        for (const auto& row : entry.cells)
            cols = std::max(cols, row.size());
        fitToShape(entry.cells, entry.cells.size(), cols);
    }
    return entries;
}

} // namespace

bool namesRegister(const std::string& path) {
    // A .tsv file is a table file too, but has no register form. The name is tested first, so
    // tableFormatOf sees only names that passed.
    return namesTableFile(path) && tableFormatOf(path) != TableFormat::Tsv;
}

void writeRegister(const std::string& path, const std::vector<RegisterEntry>& entries,
                   const std::optional<std::string>& csvEncoding) {
    // A workbook takes no encoding, so csvEncoding has no effect on it.
    if (tableFormatOf(path) == TableFormat::Xlsx)
        writeWorkbook(path, entries);
    else
        writeCsv(path, entries, csvEncoding);
}

std::vector<RegisterEntry> readRegister(const std::string& path, const std::optional<std::string>& csvEncoding) {
    // The format comes from the name alone, so a register must keep its extension to be read back.
    return tableFormatOf(path) == TableFormat::Xlsx ? readWorkbook(path) : readCsv(path, csvEncoding);
}

} // namespace qv::standin

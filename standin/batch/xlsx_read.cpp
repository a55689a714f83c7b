/*
 * Reads a workbook by letting liborcus parse it and collecting what it reports. The package is
 * first checked, and rewritten if its sheet paths need it; the parser then calls the factory
 * below, which hands out a reader for each sheet and one string table shared by them. Values of
 * each kind arrive through separate calls and are stored as UTF-8 text in a sparse map per sheet.
 * Once parsing is over, each map becomes a full rectangle of UTF-16 cells with its column widths.
 */
#include "standin/batch/xlsx_table.h"

#include "standin/batch/scratch_folder.h"
#include "standin/dxf/input_file.h"

#include <minizip/zip.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace qv::standin {

namespace {

namespace ss = orcus::spreadsheet;

// What orcus reads from the workbook, kept as texts by sheet, row and column.
struct ReadSheet {
    std::string name;
    // Holds non-empty texts only, since put erases a cell that is given an empty one.
    std::map<std::pair<ss::row_t, ss::col_t>, std::string> cells;
    std::map<ss::col_t, int> widthPixels;
};

// Column widths, which a workbook keeps in characters of its default font's digits; the default font (Calibri
// 11, or the font Excel substitutes) draws a digit 7 pixels wide, which is what the workbook's writer assumed.
class SheetProperties : public ss::iface::import_sheet_properties {
public:
    explicit SheetProperties(ReadSheet& sheet) : sheet_(sheet) {}
    void set_column_width(ss::col_t col, double width, orcus::length_unit_t unit) override {
        // Widths in another unit and widths of zero or less are passed over, leaving the column
        // without an entry. Adding 0.5 rounds to the nearest pixel: 8.43 digits make 59.01, stored
        // as 59.
        if (unit == orcus::length_unit_t::xlsx_column_digit && width > 0)
            sheet_.widthPixels[col] = static_cast<int>(width * 7 + 0.5);
    }
    void set_column_hidden(ss::col_t, bool) override {}
    void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(ss::row_t, bool) override {}
    void set_merge_cell_range(const ss::range_t&) override {}

private:
    ReadSheet& sheet_;
};

std::string numberText(double value) {
    char text[32];
    // to_chars gives the shortest text that reads back as the same double, whatever the locale: 3
    // gives "3" and 0.1 gives "0.1". The longest such text has 24 characters, so it fits in the
    // buffer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The workbook's table of texts, which cells refer to by position. The order of arrival therefore
// has to be kept.
class SharedStrings : public ss::iface::import_shared_strings {
public:
    const std::string& at(std::size_t index) const {
        // Static, because the function returns a reference that must outlive the call. An index
        // outside the table reads as empty text.
        static const std::string none;
        return index < strings_.size() ? strings_[index] : none;
    }
    std::size_t append(std::string_view s) override {
        // Added even when the same text is there already: leaving out a duplicate would shift the
        // index of each text after it.
        strings_.emplace_back(s);
        return strings_.size() - 1;
    }
    std::size_t add(std::string_view s) override {
        for (std::size_t i = 0; i < strings_.size(); ++i)
            if (strings_[i] == s)
                return i;
        return append(s);
    }
    // A rich text is read in runs of one font each; only the text matters here.
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += s; }
    std::size_t commit_segments() override {
        strings_.push_back(std::move(segments_));
        // A string that was moved from has an unspecified value, so it is cleared before the next
        // rich text adds its runs.
        segments_.clear();
        return strings_.size() - 1;
    }

private:
    std::vector<std::string> strings_;
    std::string segments_;
};

// A formula cell: the value it gave when the workbook was last saved is its text.
class FormulaReader : public ss::iface::import_formula {
public:
    explicit FormulaReader(std::function<void(ss::row_t, ss::col_t, std::string)> put) : put_(std::move(put)) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        row_ = row;
        col_ = col;
        // One reader serves all formula cells of a sheet, so the last cell's result must go before
        // the next one begins; a formula without a stored result then commits an empty text.
        result_.clear();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override { result_ = value; }
    void set_result_value(double value) override { result_ = numberText(value); }
    void set_result_bool(bool value) override { result_ = value ? "TRUE" : "FALSE"; }
    void set_result_empty() override { result_.clear(); }
    // Nothing reaches the sheet before this call, which uses the last position and result set.
    void commit() override { put_(row_, col_, result_); }

private:
    std::function<void(ss::row_t, ss::col_t, std::string)> put_;
    ss::row_t row_ = 0;
    ss::col_t col_ = 0;
    std::string result_;
};

// Receives the cells of one sheet and brings each kind of value to text before put stores it. The
// formula reader calls back through a captured this, so an object of this class must not be copied
// or moved once made.
class SheetReader : public ss::iface::import_sheet {
public:
    SheetReader(ReadSheet& sheet, const SharedStrings& strings)
        : sheet_(sheet), strings_(strings), properties_(sheet),
          formula_([this](ss::row_t row, ss::col_t col, std::string text) { put(row, col, std::move(text)); }) {}

    ss::iface::import_formula* get_formula() override { return &formula_; }
    ss::iface::import_sheet_properties* get_sheet_properties() override { return &properties_; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { put(row, col, std::string(s)); }
    // The text is looked up and copied at once, so the shared strings have to be loaded before the
    // cells that use them.
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override { put(row, col, strings_.at(index)); }
    void set_value(ss::row_t row, ss::col_t col, double value) override { put(row, col, numberText(value)); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { put(row, col, value ? "TRUE" : "FALSE"); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        char text[64];
        // The time is written even when it is midnight: year 2001, month 2, day 3 gives
        // "2001-02-03 00:00:00".
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02.0f", year, month, day, hour, minute, second);
        put(row, col, text);
    }
    void set_format(ss::row_t, ss::col_t, std::size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        // An empty source has no entry in the map, and the cells below it are then left as they
        // are. The iterator stays valid while the loop inserts, as std::map does not move its
        // elements.
        const auto source = sheet_.cells.find({row, col});
        if (source == sheet_.cells.end())
            return;
        // count does not include the source cell: row 2 with a count of 3 fills rows 3, 4 and 5.
        for (ss::row_t r = 1; r <= count; ++r)
            sheet_.cells[{row + r, col}] = source->second;
    }
    // The largest sheet the xlsx format allows, in rows and columns.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    void put(ss::row_t row, ss::col_t col, std::string text) {
        // Erasing instead of storing an empty text keeps blank cells from stretching the rectangle
        // that sheets() builds, and lets a later empty value undo an earlier one.
        if (text.empty())
            sheet_.cells.erase({row, col});
        else
            sheet_.cells[{row, col}] = std::move(text);
    }

    ReadSheet& sheet_;
    const SharedStrings& strings_;
    SheetProperties properties_;
    FormulaReader formula_;
};

// Cell addresses as the workbook writes them ("B3", "$B$3", a range "A1:E7"), for the importer's own use.
class A1Resolver : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override {
        ss::src_address_t out{0, 0, 0};
        std::size_t pos = 0;
        const auto skipDollar = [&] {
            if (pos < address.size() && address[pos] == '$')
                ++pos;
        };
        skipDollar();
        int column = 0;
        // Letters count in base 26 with A as 1, there being no zero digit: "AB" gives 1 * 26 + 2 =
        // 28, which is column 27 counted from 0.
        for (; pos < address.size() && address[pos] >= 'A' && address[pos] <= 'Z'; ++pos)
            column = column * 26 + (address[pos] - 'A' + 1);
        skipDollar();
        int row = 0;
        const auto [end, error] = std::from_chars(address.data() + pos, address.data() + address.size(), row);
        // The number must reach to the end of the address, so "B3x" is refused, as are "3" without
        // a column, "B0" and lower-case letters. "$B$3" becomes row 2, column 1.
        if (column == 0 || error != std::errc() || end != address.data() + address.size() || row < 1)
            throw std::invalid_argument("not a cell address: " + std::string(address));
        out.row = row - 1;
        out.column = column - 1;
        return out;
    }
    ss::src_range_t resolve_range(std::string_view range) override {
        const std::size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t cell = resolve_address(range);
            // A single cell is the range that begins and ends with it.
            return {cell, cell};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

// The factory the parser asks for its receivers. sheets_ and readers_ run in parallel, one entry
// of each per sheet, so the index found in one serves for the other.
class WorkbookReader : public ss::iface::import_factory {
public:
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &resolver_;
    }
    ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
        // The data comes first because the reader keeps a reference to it. Both are held by
        // pointer, so that the references kept here and the pointers handed to the parser stay
        // good when the vectors grow.
        sheets_.push_back(std::make_unique<ReadSheet>());
        sheets_.back()->name = name;
        readers_.push_back(std::make_unique<SheetReader>(*sheets_.back(), strings_));
        return readers_.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (sheets_[i]->name == name)
                return readers_[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < readers_.size()
                   ? readers_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    void finalize() override {}

    std::vector<XlsxSheet> sheets() const {
        std::vector<XlsxSheet> out;
        for (const auto& read : sheets_) {
            XlsxSheet sheet{read->name, {}, {}};
            // The rectangle starts at the first row and column, not at the first filled cell: a
            // lone text at row 2, column 1 gives 3 rows of 2 cells, which keeps each cell at its
            // address. A sheet without texts gives no rows.
            std::size_t rows = 0, cols = 0;
            for (const auto& [at, text] : read->cells) {
                rows = std::max(rows, static_cast<std::size_t>(at.first) + 1);
                cols = std::max(cols, static_cast<std::size_t>(at.second) + 1);
            }
            sheet.rows.assign(rows, std::vector<UString>(cols));
            for (const auto& [at, text] : read->cells)
                sheet.rows[static_cast<std::size_t>(at.first)][static_cast<std::size_t>(at.second)] = fromUtf8(text);
            // The widths of the first columns, up to the last one set; a column between without one gets the
            // default width, 64 pixels.
            for (const auto& [col, pixels] : read->widthPixels) {
                // Widths set for columns 0 and 3 as 70 and 100 give 70, 64, 64, 100. The map runs
                // in column order, so the vector only ever grows at its end.
                if (sheet.widthPixels.size() <= static_cast<std::size_t>(col))
                    sheet.widthPixels.resize(static_cast<std::size_t>(col) + 1, 64);
                sheet.widthPixels[static_cast<std::size_t>(col)] = pixels;
            }
            out.push_back(std::move(sheet));
        }
        return out;
    }

private:
    A1Resolver resolver_;
    SharedStrings strings_;
    // Declared before the readers, which refer to these sheets and to strings_, so that they are
    // destroyed after them.
    std::vector<std::unique_ptr<ReadSheet>> sheets_;
    std::vector<std::unique_ptr<SheetReader>> readers_;
};

constexpr std::string_view kWorksheets = "xl/worksheets/";
constexpr std::string_view kInlineText = "t=\"inlineStr\"";
constexpr std::string_view kWorkbookRelations = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kAbsoluteTarget = "Target=\"/xl/";

std::string entryText(const orcus::zip_archive& archive, std::string_view name) {
    std::vector<unsigned char> bytes;
    // An entry that is missing or cannot be read gives an empty text, in which the searches below
    // find nothing.
    if (!archive.read_file_entry(name, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

// A package may name its parts by absolute paths ("/xl/worksheets/sheet1.xml"), as openpyxl and so pandas write
// them; liborcus looks for such a part beside the workbook and, not finding it, reads the sheet as empty, which
// apply would take for a table to erase. The package is read again with the workbook's relations made relative
// to the workbook's folder, where such parts lie.
// liborcus also passes over texts kept in the sheet itself instead of the shared table (openpyxl keeps every text
// so); such a workbook is refused rather than read with those cells empty.
std::string readablePackage(std::string_view bytes, const std::string& fileName) {
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    for (std::size_t i = 0; i < archive.get_file_entry_count(); ++i) {
        const std::string_view name = archive.get_file_entry_name(i);
        if (name.substr(0, kWorksheets.size()) == kWorksheets &&
            entryText(archive, name).find(kInlineText) != std::string::npos)
            throw XlsxError(fileName +
                            ": its sheets keep texts inline (as openpyxl writes them), which the workbook reader "
                            "passes over; save the workbook once from Excel or LibreOffice Calc");
    }
    std::string relations = entryText(archive, kWorkbookRelations);
    // Without an absolute target the package goes to the parser byte for byte, and no temporary
    // file is made.
    if (relations.find(kAbsoluteTarget) == std::string::npos)
        return std::string(bytes);
    // "/xl/worksheets/sheet1.xml" becomes "worksheets/sheet1.xml". Each replacement shortens the
    // text, so the search can go on from the same place and still comes to an end.
    for (std::size_t at = relations.find(kAbsoluteTarget); at != std::string::npos;
         at = relations.find(kAbsoluteTarget, at))
        relations.replace(at, kAbsoluteTarget.size(), "Target=\"");

    // minizip writes to a named file, hence the folder. It must last until the copy has been read
    // back at the end, and it goes as well when one of the throws below is taken.
    const ScratchFolder scratch;
    const std::string repaired = (scratch.path() / "workbook.xlsx").string();
    zipFile zip = zipOpen64(repaired.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw XlsxError(fileName + ": the workbook cannot be copied to be read");
    bool written = true;
    for (std::size_t i = 0; i < archive.get_file_entry_count() && written; ++i) {
        const std::string name(archive.get_file_entry_name(i));
        // Only the relations are exchanged; the other entries are copied under their own names and
        // compressed afresh.
        const std::string content = name == kWorkbookRelations ? relations : entryText(archive, name);
        zip_fileinfo info{};
        written = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 1) == ZIP_OK &&
                  zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first in the test so that the archive is closed even when an entry failed.
    // It also writes the central directory, without which the file is no readable zip, so the copy
    // can be read only after it.
    if (zipClose(zip, nullptr) != ZIP_OK || !written)
        throw XlsxError(fileName + ": the workbook cannot be copied to be read");
    return readInputFile(repaired);
}

} // namespace

std::vector<XlsxSheet> readXlsx(std::string_view bytes, const std::string& fileName) {
    // The filter keeps a pointer to the reader, which is therefore declared first and outlives it.
    WorkbookReader reader;
    orcus::orcus_xlsx filter(&reader);
    try {
        filter.read_stream(readablePackage(bytes, fileName));
    } catch (const XlsxError&) {
        // These messages already begin with the file name; the handler below would add it a second
        // time.
        throw;
    } catch (const std::exception& e) {
        throw XlsxError(fileName + ": not a workbook that can be read (" + e.what() + ")");
    }
    // Taken once parsing has ended without an exception, so a workbook that fails half way gives
    // an error and no partial sheets.
    return reader.sheets();
}

} // namespace qv::standin

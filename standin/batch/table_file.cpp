/*
 * Writes and reads a table of cells in the format chosen by the file name's extension, regardless
 * of its case. Text formats pass through a byte string: writing formats the rows and then replaces
 * the file, reading decodes the bytes and then splits them into fields. Workbooks go to the xlsx
 * functions instead. Failures of the formats and of the file access that are runtime errors leave
 * here as TableFileError.
 */
#include "standin/batch/table_file.h"

#include "standin/batch/csv_table.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/batch/xlsx_table.h"
#include "standin/dxf/file_replacement.h"
#include "standin/dxf/input_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace qv::standin {

namespace {

std::string extensionOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool namesTableFile(const std::string& path) {
    const std::string extension = extensionOf(path);
    return extension == ".tsv" || extension == ".txt" || extension == ".csv" || extension == ".xlsx";
}

TableFormat tableFormatOf(const std::string& path) {
    const std::string extension = extensionOf(path);
    if (extension == ".csv")
        return TableFormat::Csv;
    if (extension == ".xlsx")
        return TableFormat::Xlsx;
    // An unknown extension counts as tab-separated text here, while namesTableFile refuses it; a
    // caller about to write has to ask that one first.
    return TableFormat::Tsv;
}

void writeTableFile(const std::string& path, const TsvRows& rows, const std::vector<int>& widthPixels,
                    const std::optional<std::string>& csvEncoding, const std::vector<GridRect>& merged) {
    try {
        const TableFormat format = tableFormatOf(path);
        if (format == TableFormat::Xlsx) {
            writeXlsx(path, {XlsxSheet{"Sheet1", rows, widthPixels}}, {merged});
            return;
        }
        const std::string bytes = format == TableFormat::Csv ? formatCsv(rows, csvEncoding) : formatTsv(rows);
        // The bytes are complete before the replacement starts, so text that cannot be encoded
        // leaves an existing file untouched.
        replaceFile(path, [&](const PutBytes& put) { put(bytes); });
    } catch (const XlsxError& e) {
        throw TableFileError(e.what());
    } catch (const std::runtime_error& e) { // the encoding or the file replacement
        throw TableFileError(path + ": " + e.what());
    }
}

TsvRows readTableFile(const std::string& path, const std::optional<std::string>& encoding) {
    try {
        const std::string bytes = readInputFile(path);
        switch (tableFormatOf(path)) {
        case TableFormat::Xlsx: {
            std::vector<XlsxSheet> sheets = readXlsx(bytes, path);
            if (sheets.empty())
                throw TableFileError(path + ": the workbook has no sheet");
            return std::move(sheets.front().rows);
        }
        case TableFormat::Csv:
            return parseCsv(decodeTsvText(bytes, path, encoding));
        case TableFormat::Tsv:
            break;
        }
        return parseTsv(decodeTsvText(bytes, path, encoding));
    } catch (const TsvError& e) {
        // TsvError gives just the record number, so the path is added. This handler and the next
        // must stay above the one for std::runtime_error, the base of both classes, which would
        // otherwise catch them.
        throw TableFileError(path + ": " + e.what());
    } catch (const TableFileError&) {
        throw;
    } catch (const std::runtime_error& e) { // already naming the file
        throw TableFileError(e.what());
    }
}

void fitToShape(TsvRows& rows, std::size_t rowCount, std::size_t colCount) {
    const auto empty = [](const UString& cell) { return cell.empty(); };
    // A row without cells counts as empty too. For a shape of 2 rows by 3 columns, a blank third
    // row is dropped and a row of one cell grows to three; a row whose fourth cell holds text
    // stays four cells long.
    while (rows.size() > rowCount && std::all_of(rows.back().begin(), rows.back().end(), empty))
        rows.pop_back();
    rows.resize(std::max(rows.size(), rowCount));
    for (auto& row : rows) {
        while (row.size() > colCount && row.back().empty())
            row.pop_back();
        row.resize(std::max(row.size(), colCount));
    }
}

} // namespace qv::standin

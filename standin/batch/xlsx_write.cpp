/*
 * Builds the workbook with libxlsxwriter in a scratch folder, closes it, reads the finished file
 * back into memory and hands the bytes to replaceFile for the real path. Errors the library
 * returns on the way go through check, which turns them into an XlsxError naming the target file
 * and the sheet or cell. The target path is not touched until the workbook has been closed without
 * error.
 */
#include "standin/batch/xlsx_table.h"

#include "standin/batch/scratch_folder.h"
#include "standin/dxf/file_replacement.h"
#include "standin/dxf/input_file.h"

#include <xlsxwriter.h>

namespace qv::standin {

namespace {

void check(lxw_error error, const std::string& path, const std::string& where) {
    if (error != LXW_NO_ERROR)
        throw XlsxError(path + ": " + where + ": " + lxw_strerror(error));
}

} // namespace

// libxlsxwriter writes to a named file only; the workbook goes to a private folder first and is then put in place
// the way every other file of the program is, so that a failure leaves the old file.
void writeXlsx(const std::string& path, const std::vector<XlsxSheet>& sheets,
               const std::vector<std::vector<GridRect>>& merged) {
    const ScratchFolder scratch;
    const std::string scratchFile = (scratch.path() / "workbook.xlsx").string();
    // Not const because tmpdir is a plain char*. With it set, the library's own temporary files
    // land in the scratch folder too.
    std::string scratchDir = scratch.path().string();
    lxw_workbook_options options{};
    options.tmpdir = scratchDir.data();
    lxw_workbook* workbook = workbook_new_opt(scratchFile.c_str(), &options);
    if (!workbook)
        throw XlsxError(path + ": the workbook cannot be made");
    try {
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            const XlsxSheet& sheet = sheets[s];
            // workbook_add_worksheet answers a refused or repeated name with a null pointer only;
            // validating first gives the reason and stops before that pointer is used.
            check(workbook_validate_sheet_name(workbook, sheet.name.c_str()), path, "sheet \"" + sheet.name + "\"");
            lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
            for (std::size_t c = 0; c < sheet.widthPixels.size(); ++c)
                check(worksheet_set_column_pixels(worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                                  static_cast<uint32_t>(sheet.widthPixels[c]), nullptr),
                      path, "sheet \"" + sheet.name + "\"");
            for (std::size_t r = 0; r < sheet.rows.size(); ++r)
                for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                    if (sheet.rows[r][c].empty())
                        continue;
                    // Indexes count from 0 and the message from 1: r = 0, c = 2 is reported as row
                    // 1, column 3.
                    check(worksheet_write_string(worksheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                                 toUtf8(sheet.rows[r][c]).c_str(), nullptr),
                          path,
                          "sheet \"" + sheet.name + "\", row " + std::to_string(r + 1) + ", column " +
                              std::to_string(c + 1));
                }
            // Merging follows the cells because worksheet_merge_range writes the range anew: the
            // given text top left, blanks elsewhere. Other texts inside the range are lost.
            for (const GridRect& range : s < merged.size() ? merged[s] : std::vector<GridRect>()) {
                const auto row = static_cast<std::size_t>(range.Top);
                const auto col = static_cast<std::size_t>(range.Left);
                // A range may start below the last row or past the end of a short one; its text is
                // then empty.
                const UString& text =
                    row < sheet.rows.size() && col < sheet.rows[row].size() ? sheet.rows[row][col] : UString();
                check(worksheet_merge_range(worksheet, static_cast<lxw_row_t>(range.Top),
                                            static_cast<lxw_col_t>(range.Left), static_cast<lxw_row_t>(range.Bottom),
                                            static_cast<lxw_col_t>(range.Right), toUtf8(text).c_str(), nullptr),
                      path,
                      "sheet \"" + sheet.name + "\", merged cells from row " + std::to_string(range.Top + 1) +
                          ", column " + std::to_string(range.Left + 1));
            }
        }
    } catch (...) {
        // Closing is what frees the workbook. Its result is dropped so that the first error is the
        // one that travels on.
        workbook_close(workbook);
        throw;
    }
    // Kept outside the try block: workbook_close frees the workbook even when it fails, and the
    // handler above would close it again.
    check(workbook_close(workbook), path, "writing the workbook");
    const std::string bytes = readInputFile(scratchFile);
    try {
        replaceFile(path, [&](const PutBytes& put) { put(bytes); });
    } catch (const FileReplacementError& e) {
        throw XlsxError(path + ": " + e.what());
    }
}

} // namespace qv::standin

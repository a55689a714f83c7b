// The batch program's cells as CSV and as a workbook: written by extract -o, edited as a spreadsheet saves them,
// read back by apply.
#include "tests/standin/batch_fixture.h"

#include "standin/batch/csv_table.h"
#include "standin/batch/table_file.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/batch/xlsx_table.h"

#include <cstdlib>

namespace qv::standin {
namespace {

using namespace testing;

TsvRows partsRows() {
    return parseTsv(fromUtf8(kPartsTsv));
}

// The sample's parts list with one text changed, one emptied and the blank last row filled in.
TsvRows editedParts() {
    // One edit of each kind, in rows and columns counted from 0. The last row is given all five
    // cells, the empty one included, because the tests compare this table as text with what
    // extract prints, where a missing tab would show.
    TsvRows rows = partsRows();
    rows[2][1] = u"ナット M12, 並目";                            // a comma CSV must quote
    rows[3][3] = u"";                                            // erased
    rows[5] = {u"5", u"ばね座金 \"SW\"", u"SWRH", u"１０", u""}; // quotes CSV must double
    return rows;
}

// The drawing's table as extract prints it, as tab-separated text. It uses the same window as the
// apply runs, so both look at the same table.
std::string extracted(const std::string& drawing) {
    const BatchResult run = batch({"extract", drawing}, kPartsWindow);
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
}

TEST(Csv, FieldsAreQuotedAsRfc4180AndReadBack) {
    const TsvRows rows = {{u"a,b", u"say \"hi\"", u""}, {u"two\r\nlines", u"tab\there", u" spaced "}};
    const std::string csv = formatCsv(rows, std::nullopt);
    // A field is quoted if it holds a comma, a quote or a line break; a tab or outer blanks do not
    // call for it. An empty field is written as nothing, which leaves the comma at the end of the
    // first record.
    EXPECT_EQ(csv, "\xEF\xBB\xBF\"a,b\",\"say \"\"hi\"\"\",\r\n\"two\r\nlines\",tab\there, spaced \r\n");
    EXPECT_EQ(parseCsv(decodeTsvText(csv, "a.csv", std::nullopt)), rows);
    // Malformed quoting is refused and not guessed at: first a quote that is never closed, then
    // text between a closing quote and the next comma.
    EXPECT_THROW(parseCsv(u"\"open"), TsvError);
    EXPECT_THROW(parseCsv(u"\"closed\"x,y"), TsvError);
}

TEST(Csv, ShiftJisRefusesATextItCannotHoldNamingTheCell) {
    const std::optional<std::string> cp932 = tsvConverterForName("cp932");
    // Half-width katakana take one byte each, so ﾅｯﾄ becomes three bytes. The circled ① is 87 40
    // in code page 932, a character that plain Shift_JIS does not have.
    const std::string bytes = formatCsv({{u"ﾅｯﾄ", u"①"}}, cp932);
    EXPECT_EQ(bytes, "\xC5\xAF\xC4,\x87\x40\r\n") << "no byte order mark, Windows' own code page 932";
    // Caught by hand because the message matters: it has to name the cell, counted from 1, and
    // quote its text, so that a person can find it in the table.
    try {
        formatCsv({{u"ok", u"ok"}, {u"ok", u"M10 😀"}}, cp932);
        ADD_FAILURE() << "an emoji has no Shift-JIS form";
    } catch (const CsvEncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("row 2, column 2: \"M10 😀\""), std::string::npos) << e.what();
    }
}

// Each format goes out through extract -o and comes back through apply after an edit saved in the same format.
TEST_F(Batch, EachSpreadsheetFormatMakesTheRoundTrip) {
    struct Case {
        std::string name;
        std::vector<std::string> options;
        std::string startsWith; // the file's first bytes
    };
    // The extension chooses the format and .txt is written like .tsv. The expected first bytes
    // tell the variants apart: a byte order mark for CSV by default, the code page 932 bytes of 番号
    // when asked for, and PK for the workbook, which is a zip archive.
    const std::vector<Case> cases = {
        {"cells.tsv", {}, "番号\t"},
        {"cells.txt", {}, "番号\t"},
        {"cells.csv", {}, "\xEF\xBB\xBF番号,"},
        {"cells.csv", {"--csv-encoding", "cp932"}, "\x94\xD4\x8D\x86,"},
        {"cells.xlsx", {}, "PK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.options.empty() ? "" : " " + c.options[1]));
        const std::string cells = path(c.name);
        std::vector<std::string> args{"extract", kSample, "-o", cells};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const BatchResult extract = batch(args, kPartsWindow);
        ASSERT_EQ(extract.code, 0) << extract.err;
        EXPECT_EQ(extract.out, "") << "the cells go to the file only";
        EXPECT_EQ(bytesOf(cells).substr(0, c.startsWith.size()), c.startsWith);
        // The options are either empty or the option name followed by its value, so options[1] is
        // the encoding. A case with options of another shape would break this and the trace above.
        const std::optional<std::string> encoding =
            c.options.empty() ? std::nullopt : tsvConverterForName(c.options[1]);
        TsvRows read = readTableFile(cells, std::nullopt);
        fitToShape(read, 6, 5);
        EXPECT_EQ(read, partsRows());

        // No --csv-encoding is given, not even for the file written as cp932, so apply has to find
        // out the encoding by itself. A dry run prints one line per differing cell, and no output
        // means no difference.
        const BatchResult unchanged = batch({"apply", kSample, cells, "--dry-run"}, kPartsWindow);
        EXPECT_EQ(unchanged.code, 0) << unchanged.err;
        EXPECT_EQ(unchanged.out, "") << "the file read back is the table as it stands";

        // Overwrites the extracted file in the same format, as saving from a spreadsheet would.
        // The result is then checked by extracting from the new drawing.
        writeTableFile(cells, editedParts(), {}, encoding);
        const std::string out = path("out.dxf");
        const BatchResult apply = batch({"apply", kSample, cells, "-o", out}, kPartsWindow);
        EXPECT_EQ(apply.code, 0) << apply.err << apply.out;
        EXPECT_EQ(extracted(out), formatTsv(editedParts()));
    }
}

TEST_F(Batch, CsvWithoutByteOrderMarkAndShiftJisAreReadAsSaved) {
    // Cuts off the three bytes of the byte order mark, which leaves UTF-8 without any sign of its
    // encoding.
    std::string utf8 = formatCsv(editedParts(), std::nullopt).substr(3);
    std::string shiftJis = formatCsv(editedParts(), tsvConverterForName("Shift_JIS"));
    // Both encodings are read without a hint, and Shift-JIS also with its name given.
    for (const auto& [bytes, options] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {utf8, {}}, {shiftJis, {}}, {shiftJis, {"--csv-encoding", "cp932"}}}) {
        const std::string out = path("out.dxf");
        std::vector<std::string> args{"apply", kSample, file("saved.csv", bytes), "-o", out};
        args.insert(args.end(), options.begin(), options.end());
        const BatchResult apply = batch(args, kPartsWindow);
        EXPECT_EQ(apply.code, 0) << apply.err;
        EXPECT_EQ(extracted(out), formatTsv(editedParts()));
    }
    const BatchResult wrong = batch(
        {"apply", kSample, file("saved.csv", shiftJis), "-o", path("x.dxf"), "--csv-encoding", "UTF-8"}, kPartsWindow);
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("saved.csv: line 1, byte offset 0"), std::string::npos) << wrong.err;
    EXPECT_FALSE(fs::exists(path("x.dxf")));
}

TEST_F(Batch, SpreadsheetThatLeavesOutEmptyTrailingCellsStillFitsButExtraCellsAreRefused) {
    // A spreadsheet saves neither the empty last row nor the empty last column.
    const BatchResult shorter =
        batch({"apply", kSample,
               file("short.csv", "番号,品名,材質,数量\r\n1,六角ボルト M10×30,SS400,4\r\n2,ﾅｯﾄ M10,SS400,４\r\n"
                                 "3,平ワッシャー,ＳＵＳ３０４,8\r\n4,ブラケット(ｱﾙﾐ),A5052,2\r\n5\r\n"),
               "--dry-run"},
              kPartsWindow);
    EXPECT_EQ(shorter.code, 0) << shorter.err;
    // A cell that is left out counts as empty. In the last column just the heading 備考 had a text,
    // so it is the one erasure reported; the missing cells below it and in the last row were empty
    // already.
    EXPECT_EQ(shorter.out, "erased Row= 1, Col= 5: \"備考\" → \"\"\n");

    // Row 2 gets a sixth cell with text, and a seventh row has six empty cells. The error names
    // row 2, so it is the surplus text that is refused and not the empty row.
    TsvRows wider = partsRows();
    wider[1].push_back(u"extra");
    wider.push_back({u"", u"", u"", u"", u"", u""}); // nothing: a spreadsheet's rectangle
    writeTableFile(path("wide.xlsx"), wider, {}, std::nullopt);
    const BatchResult refused = batch({"apply", kSample, path("wide.xlsx"), "-o", path("x.dxf")}, kPartsWindow);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("row 2 of the edited table has 6 cells; the drawing's table has 5 columns"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(path("x.dxf")));
}

TEST_F(Batch, WorkbookKeepsItsSheetsTextsAndColumnWidths) {
    // The first sheet has a width for each of its three columns and the second has none, which
    // must be accepted too.
    const std::vector<XlsxSheet> sheets = {
        {"index", {{u"a", u"", u"0012"}, {u"=1+1", u"1/2", u"ﾅｯﾄ\n２行"}}, {40, 168, 114}},
        {"2 部品表", partsRows(), {}},
    };
    writeXlsx(path("book.xlsx"), sheets);
    const std::vector<XlsxSheet> read = readXlsx(bytesOf(path("book.xlsx")), "book.xlsx");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "index");
    EXPECT_EQ(read[0].rows, sheets[0].rows) << "texts that look like numbers, dates or formulas stay texts";
    EXPECT_EQ(read[0].widthPixels, sheets[0].widthPixels);
    EXPECT_EQ(read[1].name, "2 部品表");
    TsvRows parts = read[1].rows;
    fitToShape(parts, 6, 5);
    EXPECT_EQ(parts, partsRows());
    // A sheet name with square brackets is refused when writing, and the next check makes sure
    // that no half-made file stays behind.
    EXPECT_THROW(writeXlsx(path("bad.xlsx"), {{"a[1]", {}, {}}}), XlsxError) << "Excel refuses such a sheet name";
    EXPECT_FALSE(fs::exists(path("bad.xlsx")));
}

TEST_F(Batch, FileThatIsNoWorkbookIsRefused) {
    // The extension alone makes this a workbook. Its content would be a valid tab-separated table,
    // but apply does not fall back to reading it as one.
    const BatchResult run =
        batch({"apply", kSample, file("fake.xlsx", "番号\t品名\n"), "-o", path("x.dxf")}, kPartsWindow);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("fake.xlsx: not a workbook that can be read"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(path("x.dxf")));
}

TEST_F(Batch, ExtractToAFileReplacesItWhole) {
    // The old file is far longer than the new table, so if the program wrote over its start
    // without cutting it, the remaining x characters would show in the comparison.
    const std::string cells = file("cells.csv", std::string(100000, 'x'));
    ASSERT_EQ(batch({"extract", kSample, "-o", cells}, kPartsWindow).code, 0);
    EXPECT_EQ(bytesOf(cells), formatCsv(partsRows(), std::nullopt));
}

} // namespace
} // namespace qv::standin

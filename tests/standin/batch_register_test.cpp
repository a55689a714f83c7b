// harvest and push over a handful of drawings: copies of the sample, one that is no drawing, one without a
// table, and one that changes between harvest and push.
#include "tests/standin/batch_fixture.h"

#include "standin/batch/csv_table.h"
#include "standin/batch/register.h"
#include "standin/batch/sha256.h"
#include "standin/batch/table_file.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/batch/xlsx_table.h"
#include "standin/dxf/input_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qv::standin {
namespace {

using namespace testing;

// A drawing with one text and no ruling lines.
const std::string kNoTableDrawing = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0.0\n20\n0.0\n40\n2.5\n1\nalone\n"
                                    "0\nENDSEC\n0\nEOF\n";

TsvRows partsRows() {
    return parseTsv(fromUtf8(kPartsTsv));
}

// Five drawings in a fixed order, which the tests rely on by index: 0, 1 and 4 are copies of the
// sample that harvest can read, 2 is not a drawing and 3 has no table. A change of order here
// breaks the expected statuses, sheet names and merge order below.
class Register : public Batch {
protected:
    // Batch::SetUp has to run first, because the lines after it already build paths under dir_.
    void SetUp() override {
        Batch::SetUp();
        fs::create_directories(dir_ / "archive");
        for (const char* name : {"a.dxf", "b.dxf", "c.dxf"})
            fs::copy_file(kSample, dir_ / "archive" / name);
        drawings_ = {path("archive/a.dxf"), path("archive/b.dxf"), file("archive/broken.dxf", "not a drawing\n"),
                     file("archive/empty.dxf", kNoTableDrawing), path("archive/c.dxf")};
    }

    // Builds the command line as options, then the parts window, then more, then the drawings. The
    // two bad drawings make a plain harvest end with code 1, so the tests that merely need a
    // register assert 1 and not 0.
    BatchResult harvest(const std::string& registerFile, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"harvest", "-o", registerFile, "--jobs", "2"};
        args.insert(args.end(), kPartsWindow.begin(), kPartsWindow.end());
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), drawings_.begin(), drawings_.end());
        return batch(args);
    }

    std::vector<std::string> drawings_;
};

TEST_F(Register, HarvestRecordsEveryDrawingAndGoesOnPastFailures) {
    // One bad drawing must not stop the run: the two failures stand in the middle of the list, and
    // the good drawing after them still has to be read. Code 1 reports that something failed
    // although the register was written.
    const BatchResult run = harvest(path("register.xlsx"));
    EXPECT_EQ(run.code, 1) << "two drawings were not read\n" << run.err;
    EXPECT_NE(run.out.find("harvested 5 drawings into " + path("register.xlsx") + ": 3 read, 2 not\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("5/5 drawings done, 2 failed\n"), std::string::npos) << "progress:\n" << run.err;

    const std::vector<RegisterEntry> entries = readRegister(path("register.xlsx"), std::nullopt);
    ASSERT_EQ(entries.size(), 5u);
    // The statuses line up by index with drawings_, so the loop below can check entry i against
    // drawing i even though two jobs ran side by side.
    const std::vector<std::string> statuses = {"read", "read", "unreadable", "no table", "read"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].path);
        EXPECT_EQ(entries[i].path, drawings_[i]) << "the index keeps the order given";
        EXPECT_EQ(entries[i].status, statuses[i]);
        // The hash is recorded for the unreadable drawing and the one without a table too, and it
        // is taken over the raw bytes of the file.
        EXPECT_EQ(entries[i].sha256, sha256Hex(bytesOf(drawings_[i])));
        if (statuses[i] == "read") {
            // Works on a copy brought to 6 rows of 5 cells, the size of the sample's table, so
            // that empty cells missing at the end of a row or of the table do not count as a
            // difference.
            TsvRows cells = entries[i].cells;
            fitToShape(cells, 6, 5);
            EXPECT_EQ(cells, partsRows());
        } else {
            EXPECT_TRUE(entries[i].sheet.empty());
            EXPECT_FALSE(entries[i].message.empty());
        }
    }
    // A sheet is named after the drawing's 1-based place in the list and its file name without the
    // extension. Drawings that were not read still use up their number, so c.dxf, the third one
    // read, is "5 c" and not "3 c".
    EXPECT_EQ(entries[0].sheet, "1 a");
    EXPECT_EQ(entries[4].sheet, "5 c");
    EXPECT_NE(entries[3].message.find("no table was found"), std::string::npos) << entries[3].message;
}

TEST_F(Register, CsvRegisterHoldsOneRecordPerNonEmptyCell) {
    ASSERT_EQ(harvest(path("register.csv")).code, 1);
    const std::string csv = bytesOf(path("register.csv"));
    const std::string header = "\xEF\xBB\xBF"
                               "file,sha256,row,column,text,window,tolerance,encoding,layout\r\n";
    // The file opens with the three bytes of the UTF-8 byte order mark, so they are part of the
    // expected header and of the length compared.
    EXPECT_EQ(csv.substr(0, header.size()), header);
    const std::string sha = sha256Hex(bytesOf(drawings_[0]));
    // Row and column are counted from 1 in the file: the text at cells[2][1] is recorded as 3,2.
    // The four pick settings follow the text in every record, since a CSV register has no index
    // sheet to hold them.
    EXPECT_NE(csv.find(drawings_[0] + "," + sha + ",3,2,ﾅｯﾄ M10,-1 39 161 101,0.1,auto,Model\r\n"), std::string::npos);
    // One header line and 3 * 22 = 66 records make 67 line ends. The two drawings that were not
    // read therefore add no record, and the failures cannot be seen in a CSV register.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 22) << "22 non-empty cells in each of 3 tables";
}

TEST_F(Register, PushWritesEditsBackAndRefusesADrawingChangedSinceHarvest) {
    for (const std::string registerFile : {path("register.xlsx"), path("register.csv")}) {
        SCOPED_TRACE(registerFile);
        ASSERT_EQ(harvest(registerFile).code, 1);
        // The indexes below count from 0 and the push reports from 1, so cells[2][1] comes back as
        // Row= 3, Col= 2 and cells[3][3] as Row= 4, Col= 4.
        std::vector<RegisterEntry> entries = readRegister(registerFile, std::nullopt);
        entries[0].cells[2][1] = u"ナット M12";             // a: changed
        entries[0].cells[3][3] = u"";                       // a: erased
        entries[1].cells[5] = {u"5", u"ばね座金"};          // b: added in the blank last row
        writeRegister(registerFile, entries, std::nullopt); // as a spreadsheet saves it
        // Despite its name this holds the bytes from before the append in the next statement. They
        // are put back at the end of the loop body.
        const std::string changed = bytesOf(drawings_[4]);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the push below sees the longer file. The extra lines alter the SHA-256, which no longer
        // matches the one in the register.
        std::ofstream(drawings_[4], std::ios::app) << "999\nedited after the harvest\n";

        // The dry run reports the same edits and the same refusal as the real push, but says
        // "would update". It ends with code 1 as well, because of the refused drawing.
        const BatchResult dryRun = batch({"push", registerFile, "--dry-run"}, kPartsWindow);
        EXPECT_EQ(dryRun.code, 1) << dryRun.err;
        EXPECT_NE(dryRun.out.find("would update " + drawings_[0] +
                                  ": 2 cells\n  changed Row= 3, Col= 2: \"ﾅｯﾄ M10\" → \"ナット M12\"\n"
                                  "  erased Row= 4, Col= 4: \"8\" → \"\"\n"),
                  std::string::npos)
            << dryRun.out;
        EXPECT_NE(dryRun.out.find("refused " + drawings_[4] + ": the drawing has changed since it was harvested\n"),
                  std::string::npos)
            << dryRun.out;

        // Emptied for each register format, or the files from the first pass could satisfy the
        // checks of the second.
        const fs::path folder = dir_ / "pushed";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const BatchResult run = batch({"push", registerFile, "-o", folder.string(), "--jobs", "3"}, kPartsWindow);
        EXPECT_EQ(run.code, 1) << "one drawing was refused\n" << run.err;
        // The summary counts changed, added and erased cells in that order. Drawing a has one
        // changed and one erased; drawing b has one added, as its last row already held the "5"
        // and gained the name beside it.
        EXPECT_NE(run.out.find("updated " + drawings_[0] + ": [更新] 編集 = 1, 追加 = 0, 削除 = 1\n"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("updated " + drawings_[1] + ": [更新] 編集 = 0, 追加 = 1, 削除 = 0\n"),
                  std::string::npos)
            << run.out;
        // Three drawings and not five: the two that harvest could not read are not counted by the
        // push. The three are a and b, updated, and c, refused.
        EXPECT_NE(run.out.find("3 drawings: 2 updated, 0 unchanged, 1 refused, 0 failed"), std::string::npos)
            << run.out;
        EXPECT_FALSE(fs::exists(folder / "c.dxf")) << "a refused drawing is not written";
        EXPECT_EQ(bytesOf(drawings_[0]), bytesOf(kSample)) << "-o leaves the archive as it was";

        // Harvests the pushed copies afresh and compares them with the edited register, which
        // checks the drawings themselves and not just what the push said about them. Code 0 is
        // expected here because both files can be read.
        std::vector<std::string> pushed{"harvest", "-o", path("again.xlsx")};
        pushed.insert(pushed.end(), kPartsWindow.begin(), kPartsWindow.end());
        pushed.push_back((folder / "a.dxf").string());
        pushed.push_back((folder / "b.dxf").string());
        ASSERT_EQ(batch(pushed).code, 0);
        const std::vector<RegisterEntry> again = readRegister(path("again.xlsx"), std::nullopt);
        for (std::size_t i = 0; i < 2; ++i) {
            // Both sides are brought to 6 by 5, since the row edited for drawing b has two cells
            // and the erased or blank cells may be missing from what is read back.
            TsvRows expected = entries[i].cells, actual = again[i].cells;
            fitToShape(expected, 6, 5);
            fitToShape(actual, 6, 5);
            EXPECT_EQ(actual, expected) << "the pushed drawing reads back as the edited register";
        }
        // Puts the third drawing back to its earlier bytes, so that the pass with the CSV register
        // starts from the same archive as the one with the workbook.
        std::ofstream(drawings_[4], std::ios::binary | std::ios::trunc) << changed;
    }
}

// The register written the way it was before it kept the pick settings: an index of six columns, CSV records of
// five fields.
void dropPickSettings(const std::string& registerFile) {
    // In a workbook the settings stand in the index, the first sheet, so the sheets with the cells
    // are written back as they were read. In a CSV register they are repeated in each record,
    // after file, sha256, row, column and text.
    if (tableFormatOf(registerFile) == TableFormat::Xlsx) {
        std::vector<XlsxSheet> sheets = readXlsx(readInputFile(registerFile), registerFile);
        for (std::vector<UString>& row : sheets[0].rows)
            row.resize(6);
        // The widths are cut along with the rows, so that the index has one width per remaining
        // column.
        sheets[0].widthPixels.resize(6);
        writeXlsx(registerFile, sheets);
        return;
    }
    // The whole file is read and decoded before the stream below truncates it; the two steps
    // cannot be swapped, as source and target are the same file.
    TsvRows records = parseCsv(decodeTsvText(readInputFile(registerFile), registerFile, std::nullopt));
    for (std::vector<UString>& record : records)
        record.resize(5);
    std::ofstream(registerFile, std::ios::binary | std::ios::trunc) << formatCsv(records, std::nullopt);
}

TEST_F(Register, PushPicksEachTableAsTheHarvestDidAndRefusesOtherOptions) {
    const std::string recordedWindow = "the register records the window the drawing was harvested with, ";
    // One push against a register whose first drawing has a single changed cell. In line, the
    // capital A stands for the path of that drawing, which is not known until the test runs.
    struct Case {
        std::string name;
        std::vector<std::string> options;
        std::string recordedWindowText; // what a person left in the register; empty: as harvested
        std::string line;               // the push's line for the first drawing
    };
    // Options are compared by value and not by spelling: corners 161 101 -1 39.0 describe the same
    // window as -1 39 161 101 and are accepted, while a tolerance of 0.2 against 0.1 is refused.
    // The recorded side is lenient as well: "ALL" is taken as the whole drawing, and commas and
    // outer blanks are allowed, but three numbers are not a window.
    const std::vector<Case> cases = {
        {"no options", {}, "", "would update A: 1 cells\n  changed Row= 3, Col= 2: \"ﾅｯﾄ M10\" → \"ナット M12\"\n"},
        {"the same options, corners in another order",
         {"--window", "161", "101", "-1", "39.0", "--tolerance", "0.1"},
         "",
         "would update A: 1 cells\n"},
        {"another window",
         {"--window", "0", "0", "10", "10"},
         "",
         "refused A: --window 0 0 10 10 was given, but " + recordedWindow + "-1 39 161 101\n"},
        {"another tolerance",
         {"--tolerance", "0.2"},
         "",
         "refused A: --tolerance 0.2 was given, but the register records the tolerance the drawing was harvested "
         "with, 0.1\n"},
        {"an encoding where the reader decided",
         {"--encoding", "cp932"},
         "",
         "refused A: --encoding cp932 was given, but the register records the encoding the drawing was harvested "
         "with, auto"},
        {"a window where the whole drawing was read",
         {"--window", "-1", "39", "161", "101"},
         "ALL",
         "refused A: --window -1 39 161 101 was given, but " + recordedWindow + "all (the whole drawing)\n"},
        {"a window a person spoiled",
         {},
         "-1 39 161",
         "refused A: the register's window \"-1 39 161\" is neither four numbers nor \"all\"\n"},
        {"a window a person wrote with commas", {}, " -1, 39, 161, 101 ", "would update A: 1 cells\n"},
    };
    for (const std::string registerFile : {path("register.xlsx"), path("register.csv")}) {
        ASSERT_EQ(harvest(registerFile).code, 1);
        std::vector<RegisterEntry> harvested = readRegister(registerFile, std::nullopt);
        // The register holds the settings in full even where the command line left them out: no
        // tolerance or encoding was given to the harvest, yet 0.1 and auto are recorded.
        EXPECT_EQ(harvested[0].pick.window, "-1 39 161 101");
        EXPECT_EQ(harvested[0].pick.tolerance, "0.1") << "the form's own tolerance, written out";
        EXPECT_EQ(harvested[0].pick.encoding, "auto");
        // Edited once before the cases run, so a push that accepts its options has exactly one
        // cell to report. That gives "1 cells" in the expected lines.
        harvested[0].cells[2][1] = u"ナット M12";
        for (const Case& c : cases) {
            SCOPED_TRACE(registerFile + ": " + c.name);
            // A fresh copy for each case, so a window spoiled in one case does not carry over into
            // the next.
            std::vector<RegisterEntry> entries = harvested;
            if (!c.recordedWindowText.empty())
                entries[0].pick.window = c.recordedWindowText;
            writeRegister(registerFile, entries, std::nullopt);
            const BatchResult run = batch({"push", registerFile, "--dry-run"}, c.options);
            std::string line = c.line;
            // Replaces the first capital A, which is the placeholder as long as no expected line
            // has another one in front of it. Keep to this when adding a case.
            line.replace(line.find('A'), 1, drawings_[0]);
            EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
        }

        // For real, without options: the cells land where the harvest read them.
        writeRegister(registerFile, harvested, std::nullopt);
        const fs::path folder = dir_ / "pushed";
        // The folder is removed and not made again, so this push has to create its output folder
        // itself.
        fs::remove_all(folder);
        const BatchResult run = batch({"push", registerFile, "-o", folder.string()});
        EXPECT_NE(run.out.find("updated " + drawings_[0] + ": [更新] 編集 = 1, 追加 = 0, 削除 = 0\n"),
                  std::string::npos)
            << run.out;
        // The push was given no window, while this extract names the harvest's window. The outputs
        // can match only if the push took the recorded window to find the table.
        const BatchResult again = batch({"extract", (folder / "a.dxf").string()}, kPartsWindow);
        std::string expected = kPartsTsv;
        // The length to replace is the size of the UTF-8 string in bytes; a count of characters
        // would cut the Japanese text in the middle.
        expected.replace(expected.find("ﾅｯﾄ M10"), std::string("ﾅｯﾄ M10").size(), "ナット M12");
        EXPECT_EQ(again.out, expected);

        // A register from before: nothing recorded, so the push's options decide as they always did.
        writeRegister(registerFile, harvested, std::nullopt);
        dropPickSettings(registerFile);
        // Columns that are absent are not an error: the entry is read with default settings, and
        // the push then goes by its own options, as the next two runs show.
        EXPECT_EQ(readRegister(registerFile, std::nullopt)[0].pick, PickSettings{});
        const BatchResult old = batch({"push", registerFile, "--dry-run"}, kPartsWindow);
        EXPECT_NE(old.out.find("would update " + drawings_[0] + ": 1 cells\n"), std::string::npos) << old.out;
        // With neither a recorded window nor an option, the push looks at the whole drawing. The
        // check is that the one-cell update is not reported, whatever else the run says.
        const BatchResult wholeDrawing = batch({"push", registerFile, "--dry-run"});
        EXPECT_EQ(wholeDrawing.out.find("would update " + drawings_[0] + ": 1 cells\n"), std::string::npos)
            << "without a window the whole drawing is picked, another table";
    }
}

TEST_F(Register, NumbersASpreadsheetRewroteInACsvRegisterKeepTheirDrawnText) {
    struct Case {
        std::string drawn, saved; // the text in the drawing, the text the saved register holds
        bool kept;                // in a CSV register; a workbook's cells are texts a person typed
    };
    // The drawn text is kept where both texts are the same number written differently, as 007 and
    // 7 are. 12 and 13 are different numbers, and A7 and 1/2 are not plain numbers, so those count
    // as edits even in a CSV register.
    const std::vector<Case> cases = {
        {"007", "7", true},  {"0.50", "0.5", true}, {".5", "0.5", true},   {"-1.0", "-1", true},
        {"12", "13", false}, {"A7", "7", false},    {"1/2", "0.5", false},
    };
    // The drawing holds the texts in the first column of its rows 2 to 6 and the first two of the blank row 6.
    TsvRows table = partsRows();
    // Position i takes the text of case i, as row and column counted from 0; {5, 2} is reported as
    // Row= 6, Col= 3. A new case needs a position of its own here, or the loops run past the end
    // of this list.
    const std::vector<std::pair<int, int>> at = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        table[at[i].first][at[i].second] = fromUtf8(cases[i].drawn);
    const std::string drawing = path("numbers.dxf");
    // The drawn texts are put into a copy of the sample by the program's own apply, so the harvest
    // below reads them from a real drawing.
    ASSERT_EQ(batch({"apply", kSample, file("numbers.tsv", formatTsv(table)), "-o", drawing}, kPartsWindow).code, 0);

    for (const std::string registerFile : {path("register.csv"), path("register.xlsx")}) {
        SCOPED_TRACE(registerFile);
        ASSERT_EQ(batch({"harvest", "-o", registerFile, drawing}, kPartsWindow).code, 0);
        std::vector<RegisterEntry> entries = readRegister(registerFile, std::nullopt);
        for (std::size_t i = 0; i < cases.size(); ++i)
            entries[0].cells[at[i].first][at[i].second] = fromUtf8(cases[i].saved);
        writeRegister(registerFile, entries, std::nullopt);
        // No options are needed: the window recorded by the harvest picks the table.
        const BatchResult run = batch({"push", registerFile, "--dry-run"});
        const bool csv = tableFormatOf(registerFile) == TableFormat::Csv;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string where =
                "Row= " + std::to_string(at[i].first + 1) + ", Col= " + std::to_string(at[i].second + 1) + ": \"";
            const std::string keptLine = "  kept " + where + cases[i].drawn + "\" (the register's \"" + cases[i].saved +
                                         "\" is the same number as a spreadsheet writes it)\n";
            const std::string changedLine = "  changed " + where + cases[i].drawn + "\" → \"" + cases[i].saved + "\"\n";
            // The same saved text is judged by the kind of register: "7" for "007" is kept from a
            // CSV file but is a change from a workbook. The two checks below want the one line
            // present and the other absent, so a cell cannot be reported both ways.
            const bool kept = csv && cases[i].kept;
            EXPECT_EQ(run.out.find(kept ? keptLine : changedLine) != std::string::npos, true)
                << cases[i].drawn << " → " << cases[i].saved << "\n"
                << run.out;
            EXPECT_EQ(run.out.find(kept ? changedLine : keptLine), std::string::npos) << run.out;
        }
    }
}

TEST_F(Register, CsvRecordsOfOneDrawingThatDisagreeOnThePickAreRefused) {
    ASSERT_EQ(harvest(path("register.csv")).code, 1);
    std::string csv = bytesOf(path("register.csv"));
    // Finds the window field of the last record, which belongs to the fifth drawing, the last one
    // that was read. The commas on both sides tie the match to a whole field.
    const std::size_t last = csv.rfind(",-1 39 161 101,");
    ASSERT_NE(last, std::string::npos);
    // The text searched for is 15 characters long: 13 for -1 39 161 101 and one for each comma.
    // Just one record of the drawing is altered, so its other records still name the old window.
    csv.replace(last, 15, ",0 0 10 10,");
    std::ofstream(path("register.csv"), std::ios::binary | std::ios::trunc) << csv;
    const BatchResult run = batch({"push", path("register.csv"), "--dry-run"});
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.err.find(drawings_[4] + " has two ways to pick its table: window \"-1 39 161 101\""),
              std::string::npos)
        << run.err;
}

TEST_F(Register, PushInPlaceReplacesTheDrawingsAndAnUnchangedOneIsLeftAlone) {
    ASSERT_EQ(harvest(path("register.xlsx")).code, 1);
    std::vector<RegisterEntry> entries = readRegister(path("register.xlsx"), std::nullopt);
    // Row 2 of the 備考 column, which has no text below its heading. The push fails on this cell, so
    // the run ends with code 1, while the first drawing, without edits, must be reported as
    // unchanged.
    entries[1].cells[1][4] = u"在庫";
    writeRegister(path("register.xlsx"), entries, std::nullopt);
    // Taken before the push: an equal time afterwards shows that the drawing was not written
    // again, which comparing bytes would not tell from a rewrite with the same content.
    const auto untouched = fs::last_write_time(drawings_[0]);

    const BatchResult run = batch({"push", path("register.xlsx"), "--in-place"}, kPartsWindow);
    EXPECT_EQ(run.code, 1) << "the register has the failed cell of 備考, which has no text to copy from\n" << run.out;
    EXPECT_EQ(fs::last_write_time(drawings_[0]), untouched);
    EXPECT_NE(run.out.find("unchanged " + drawings_[0] + "\n"), std::string::npos) << run.out;
}

TEST_F(Register, DrawingThatTakesTooLongTimesOutAndTheRunGoesOn) {
    // A limit of a millionth of a second is over before any drawing can finish, so even the two
    // bad drawings end as timed out and not as unreadable or without a table. The register is
    // still written, with an entry for each.
    const BatchResult run = harvest(path("register.xlsx"), {"--timeout", "0.000001"});
    EXPECT_EQ(run.code, 1);
    for (const RegisterEntry& entry : readRegister(path("register.xlsx"), std::nullopt)) {
        EXPECT_EQ(entry.status, "timed out") << entry.path;
        EXPECT_EQ(entry.message, "no result within 1e-06 s");
    }
}

TEST_F(Register, ListFileNamesTheDrawings) {
    std::string list;
    for (const std::string& drawing : drawings_)
        list += drawing + "\r\n";
    // The list has Windows line ends and a blank last line. Five drawings in the output means that
    // the \r is not taken as part of a path and the blank line is not taken as a sixth drawing.
    const BatchResult run = batch({"harvest", "-o", path("register.csv"), "--list", file("list.txt", list + "\n")});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.out.find("harvested 5 drawings"), std::string::npos) << run.out;
}

TEST_F(Register, PartsHarvestedApartMergeIntoOneRegister) {
    // The parts differ on purpose in format, encoding and success: the first is a workbook with
    // one unreadable drawing, the second a CSV file harvested as cp932. What the merge keeps from
    // each can then be told apart.
    std::vector<std::string> first{"harvest", "-o", path("part1.xlsx"), drawings_[0], drawings_[2]};
    std::vector<std::string> second{"harvest",    "-o",   path("part2.csv"), drawings_[1], drawings_[4],
                                    "--encoding", "cp932"};
    batch(first, kPartsWindow);
    batch(second, kPartsWindow);
    const BatchResult merged =
        batch({"harvest", "--merge", path("part1.xlsx"), path("part2.csv"), "-o", path("register.xlsx")});
    EXPECT_EQ(merged.code, 1) << "one drawing of the parts was not read\n" << merged.err;
    EXPECT_EQ(merged.out, "merged 2 parts into " + path("register.xlsx") + ": 4 drawings, 3 read, 1 not\n");
    const std::vector<RegisterEntry> entries = readRegister(path("register.xlsx"), std::nullopt);
    ASSERT_EQ(entries.size(), 4u);
    // The merge puts the parts one after another as given on the command line and keeps the order
    // within each part; it does not sort by path.
    const std::vector<std::string> order = {drawings_[0], drawings_[2], drawings_[1], drawings_[4]};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].path, order[i]);
        if (entries[i].status != "read")
            continue;
        EXPECT_EQ(entries[i].sha256, sha256Hex(bytesOf(order[i])));
        // Entry 0 comes from the workbook and has five widths, one per column. Entries 2 and 3
        // come from the CSV part, which has no place for widths, so theirs are empty. Entry 1 was
        // not read and is skipped above.
        EXPECT_EQ(entries[i].widthPixels.size(), i == 0 ? 5u : 0u) << "a workbook part keeps the grid's widths";
        TsvRows cells = entries[i].cells;
        fitToShape(cells, 6, 5);
        EXPECT_EQ(cells, partsRows());
    }
    // Each drawing keeps how its own part picked it.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].pick.window, "-1 39 161 101") << entries[i].path;
        // The settings are kept for the unreadable drawing at index 1 too.
        EXPECT_EQ(entries[i].pick.encoding, i < 2 ? "auto" : "cp932") << entries[i].path;
    }
    // One option meets two recorded encodings: shift_jis agrees with the cp932 of the second part,
    // but not with the auto of the first, so the push accepts one drawing and refuses the other in
    // the same run.
    const BatchResult push = batch({"push", path("register.xlsx"), "--dry-run", "--encoding", "shift_jis"});
    EXPECT_NE(push.out.find("unchanged " + order[2] + "\n"), std::string::npos) << "another name of cp932\n"
                                                                                << push.out;
    EXPECT_NE(push.out.find("refused " + order[0] + ": --encoding shift_jis was given"), std::string::npos) << push.out;

    // The same part given twice stands for two parts that share a drawing. The merge stops with an
    // error that names it, and does not choose one of the two entries.
    const BatchResult twice =
        batch({"harvest", "--merge", path("part1.xlsx"), path("part1.xlsx"), "-o", path("again.xlsx")});
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.err.find(drawings_[0] + " is in both"), std::string::npos) << twice.err;
}

// Runs the batch program with args and kills it once the manifest holds the record of a drawing done (its
// outcome, such as "read" or "updated", is the first field of the record's text).
void runUntilTheManifestHolds(std::vector<std::string> args, const fs::path& manifest, const std::string& outcome) {
    args.insert(args.begin(), QV_BATCH_PROGRAM);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The pointers lead into the strings of args, which must not be changed from here until
        // execv. The null pointer at the end is what execv needs to find the end of the list.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit ends the child without running the exit handlers or
        // flushing the buffers it inherited from the test process.
        _exit(127);
    }
    // Looks once a millisecond, at most 20000 times, so a program that never records a result
    // holds the test for about 20 seconds or somewhat more. The process is then killed all the
    // same, and the checks in the caller show that nothing was done.
    for (int waited = 0; waited < 20000 && bytesOf(manifest).find(outcome + "\t") == std::string::npos; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGKILL cannot be caught, so the program gets no chance to tidy up or finish its record.
    // Waiting for the child ensures that it is gone before the caller starts the resumed run on
    // the same files.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The line must stand at the very start of the output, as sscanf matches from there. If it does
// not, done stays -1 and the callers' check for more than 0 fails as well.
std::pair<int, int> resumed(const std::string& out) {
    int done = -1, total = 0;
    EXPECT_EQ(std::sscanf(out.c_str(), "resuming: %d of %d drawings already done", &done, &total), 2) << out;
    return {done, total};
}

TEST_F(Batch, PushInPlaceKilledPartWayResumesInsteadOfRefusingWhatItRewrote) {
    fs::create_directories(dir_ / "many");
    std::vector<std::string> harvest{"harvest", "-o", path("register.xlsx")};
    harvest.insert(harvest.end(), kPartsWindow.begin(), kPartsWindow.end());
    // Enough drawings, handled one at a time, for the kill after the first recorded one to land
    // well before the last. With few drawings or many jobs the run could be over by then, and done
    // < kDrawings would fail.
    constexpr int kDrawings = 40;
    for (int i = 0; i < kDrawings; ++i) {
        const fs::path copy = dir_ / "many" / ("d" + std::to_string(i) + ".dxf");
        fs::copy_file(kSample, copy);
        harvest.push_back(copy.string());
    }
    ASSERT_EQ(batch(harvest).code, 0);
    std::vector<RegisterEntry> entries = readRegister(path("register.xlsx"), std::nullopt);
    for (RegisterEntry& entry : entries)
        entry.cells[2][1] = u"ナット M12";
    writeRegister(path("register.xlsx"), entries, std::nullopt);

    std::vector<std::string> push{"push", path("register.xlsx"), "--in-place", "--jobs", "1"};
    push.insert(push.end(), kPartsWindow.begin(), kPartsWindow.end());
    // A drawing rewritten in place no longer has the SHA-256 in the register, so a plain second
    // push would take it for one changed since the harvest. The manifest beside the register tells
    // the resumed run which ones it had already updated.
    runUntilTheManifestHolds(push, path("register.xlsx.push.manifest"), "updated");
    push.push_back("--resume");
    const BatchResult run = batch(push);
    EXPECT_EQ(run.code, 0) << run.out;
    const auto [done, total] = resumed(run.out);
    EXPECT_GT(done, 0);
    EXPECT_LT(done, kDrawings);
    EXPECT_EQ(total, kDrawings);
    // The summary of the resumed run counts the drawings done before the kill as well, so it says
    // 40 updated and not just the remainder.
    EXPECT_NE(run.out.find(std::to_string(kDrawings) + " drawings: " + std::to_string(kDrawings) + " updated"),
              std::string::npos)
        << run.out;
    // Reads back every drawing, those written before the kill and those after it, and looks for
    // the new name in the row numbered 2.
    for (const RegisterEntry& entry : entries) {
        const BatchResult again = batch({"extract", entry.path}, kPartsWindow);
        EXPECT_NE(again.out.find("2\tナット M12\t"), std::string::npos) << entry.path;
    }
}

TEST_F(Batch, HarvestKilledPartWayResumesWhereItStopped) {
    fs::create_directories(dir_ / "many");
    std::vector<std::string> args{"harvest", "--jobs", "1", "-o", path("register.xlsx")};
    args.insert(args.end(), kPartsWindow.begin(), kPartsWindow.end());
    constexpr int kDrawings = 60;
    for (int i = 0; i < kDrawings; ++i) {
        const fs::path copy = dir_ / "many" / ("d" + std::to_string(i) + ".dxf");
        fs::copy_file(kSample, copy);
        args.push_back(copy.string());
    }
    const fs::path manifest = path("register.xlsx.manifest");
    runUntilTheManifestHolds(args, manifest, "read");
    // The register appears only at the end of a harvest; until then the results are in the
    // manifest. Were the file already there, the run would have finished and there would be
    // nothing to resume.
    ASSERT_FALSE(fs::exists(path("register.xlsx"))) << "the run was killed before its end";

    args.push_back("--resume");
    const BatchResult run = batch(args);
    EXPECT_EQ(run.code, 0) << run.err;
    const auto [done, total] = resumed(run.out);
    EXPECT_GT(done, 0);
    EXPECT_LT(done, kDrawings);
    EXPECT_EQ(total, kDrawings);
    const std::vector<RegisterEntry> entries = readRegister(path("register.xlsx"), std::nullopt);
    // The register must hold all 60 drawings, with the cells of those read before the kill taken
    // from the manifest.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kDrawings));
    for (const RegisterEntry& entry : entries) {
        TsvRows cells = entry.cells;
        fitToShape(cells, 6, 5);
        EXPECT_EQ(cells, partsRows()) << entry.path;
    }
    EXPECT_FALSE(fs::exists(manifest)) << "a finished run leaves no manifest";
}

TEST_F(Register, HarvestResumesAManifestThatKeptNoPickSettings) {
    // A record as a run of an earlier version left it: outcome, SHA-256 and message, the widths, the cells.
    TsvRows payload{{u"read", fromUtf8(sha256Hex(bytesOf(drawings_[0]))), u""}, {u"40", u"120", u"60", u"40", u"60"}};
    const TsvRows cells = partsRows();
    payload.insert(payload.end(), cells.begin(), cells.end());
    const std::string packed = formatTsv(payload);
    // A record starts with the lengths in bytes of the path and of the payload, followed by both
    // without a separator. The lengths mark where each ends, so the line breaks within the payload
    // do no harm.
    file("register.xlsx.manifest", std::to_string(drawings_[0].size()) + " " + std::to_string(packed.size()) + "\n" +
                                       drawings_[0] + packed + "\n");

    std::vector<std::string> args{"harvest", "--resume", "-o", path("register.xlsx"), drawings_[0], drawings_[1]};
    args.insert(args.end(), kPartsWindow.begin(), kPartsWindow.end());
    const BatchResult run = batch(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("resuming: 1 of 2 drawings already done"), std::string::npos) << run.out;
    const std::vector<RegisterEntry> entries = readRegister(path("register.xlsx"), std::nullopt);
    ASSERT_EQ(entries.size(), 2u);
    // Drawing 0 is taken from the manifest and drawing 1 is harvested now, so one register holds
    // an entry without settings beside one with all four.
    EXPECT_EQ(entries[0].cells, cells);
    EXPECT_EQ(entries[0].pick, PickSettings{}) << "what the earlier run used is not known";
    EXPECT_EQ(entries[1].pick, (PickSettings{"-1 39 161 101", "0.1", "auto", "Model"}));
}

TEST_F(Batch, WrongArchiveCommandLinesAreUsageErrors) {
    // Usage errors end with code 2, apart from the 1 for runs in which some drawing failed. The
    // test makes none of the files named here, so the complaint has to come from the arguments
    // alone. The -1 after --timeout must be read as its value and not as another option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"harvest", "a.dxf"}, "harvest needs -o REGISTER, a .xlsx or .csv file"},
        {{"harvest", "a.dxf", "-o", "r.tsv"}, "harvest needs -o REGISTER, a .xlsx or .csv file"},
        {{"harvest", "-o", "r.xlsx"}, "harvest takes drawings or --list FILE"},
        {{"harvest", "a.dxf", "-o", "r.xlsx", "--jobs", "0"}, "--jobs: \"0\" is not a whole number of 1 or more"},
        {{"harvest", "a.dxf", "-o", "r.xlsx", "--timeout", "-1"}, "--timeout: \"-1\" is not a positive number"},
        {{"harvest", "a.dxf", "-o", "r.xlsx", "--dry-run"}, "--dry-run belongs to apply and push"},
        {{"push", "r.xlsx"}, "push needs --in-place or -o FOLDER"},
        {{"push", "r.xlsx", "--in-place", "-o", "out"}, "not both"},
        {{"push", "r.tsv", "--in-place"}, "push takes one register, a .xlsx or .csv file"},
        {{"push", "r.xlsx", "--in-place", "--encoding", "klingon"}, "unknown encoding \"klingon\""},
        {{"harvest", "a.dxf", "-o", "r.csv", "--encoding", "klingon"}, "unknown encoding \"klingon\""},
        {{"push", "r.xlsx", "--list", "l.txt", "--in-place"}, "--list and --merge belong to harvest"},
        {{"extract", "a.dxf", "--jobs", "2"}, "belong to harvest and push"},
    };
    for (const auto& [args, message] : cases) {
        const BatchResult run = batch(args);
        EXPECT_EQ(run.code, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace qv::standin

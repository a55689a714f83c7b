// The batch program over the bundled sample drawing: extract, edit the TSV, apply, and extract again.
#include "tests/standin/batch_fixture.h"
#include "tests/standin/dxf_text.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

// The TSV has to be alone on standard output so it can be redirected to a file. That is why the
// counts are looked for in the error stream, while standard output is compared whole.
TEST_F(Batch, ExtractPrintsTheDataCellsAndLogsTheAcquisition) {
    const BatchResult run = batch({"extract", kSample}, kPartsWindow);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kPartsTsv);
    EXPECT_NE(run.err.find("Select = 35\n"), std::string::npos) << run.err;
    // The counts hang together: 13 lines and 22 texts make the 35 selected entities, and the 13
    // lines split into 7 horizontal and 6 vertical ones. Seven horizontals bound 6 rows and six
    // verticals bound 5 columns, the shape the later tests rely on.
    EXPECT_NE(run.err.find("Line = 13, Text = 22\nYoko = 7, Tate = 6\n"), std::string::npos) << run.err;
}

TEST_F(Batch, TableRuledByClosedPolylinesIsRead) {
    // The sample holds more than one table, so the window decides which is read. This one ends at
    // 31 in its second coordinate, below the parts table, whose window starts at 39.
    const BatchResult run = batch({"extract", kSample, "--window", "-1", "-1", "161", "31"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "記号\t日付\t内容\nA\t2023/02/10\t数量変更(ﾅｯﾄ)\nB\t2023/03/01\t材質をＳＵＳ３０４に変更\n");
    EXPECT_NE(run.err.find("len=5\n"), std::string::npos);
}

TEST_F(Batch, EditsTravelThroughApplyIntoTheDrawing) {
    std::string edited = kPartsTsv;
    // Lengths are in bytes, not characters: these names take several bytes a character in UTF-8,
    // so the size is taken from the old string itself.
    edited.replace(edited.find("ﾅｯﾄ M10"), std::string("ﾅｯﾄ M10").size(), "ﾅｯﾄ M12");
    // The first 8 standing alone between TABs is row 4, column 4. Both TABs are put back, so the
    // cell becomes empty but the row still has five cells.
    edited.replace(edited.find("\t8\t"), 3, "\t\t");
    // Row 6 holds just its number. Five bytes, the 5 and four TABs, give way to three filled cells
    // and the same four TABs, so the last cell stays empty.
    edited.replace(edited.find("5\t\t\t\t"), 5, "5\tばね座金\tSWRH\t１０\t");
    const std::string out = path("out.dxf");
    const std::string before = bytesOf(kSample);

    // Rows and columns count from 1 and the heading is row 1, so Row= 3 is the third line of the
    // TSV. The cells are listed row by row, whatever the kind of edit.
    const std::string cells = "changed Row= 3, Col= 2: \"ﾅｯﾄ M10\" → \"ﾅｯﾄ M12\"\n"
                              "erased Row= 4, Col= 4: \"8\" → \"\"\n"
                              "added Row= 6, Col= 2: \"\" → \"ばね座金\"\n"
                              "added Row= 6, Col= 3: \"\" → \"SWRH\"\n"
                              "added Row= 6, Col= 4: \"\" → \"１０\"\n";
    // A dry run needs no -o, and its list is compared with the same string as the real run's
    // below, so the two cannot drift apart.
    const BatchResult dryRun = batch({"apply", kSample, file("edited.tsv", edited), "--dry-run"}, kPartsWindow);
    EXPECT_EQ(dryRun.code, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out, cells) << "a dry run says what would change and writes nothing";
    EXPECT_FALSE(fs::exists(out));

    const BatchResult apply = batch({"apply", kSample, file("edited.tsv", edited), "-o", out}, kPartsWindow);
    EXPECT_EQ(apply.code, 0) << apply.err << apply.out;
    // The totals match the list: one changed cell (編集), three added (追加) and one erased (削除).
    EXPECT_EQ(apply.out, "[更新] 編集 = 1, 追加 = 3, 削除 = 1\n" + cells);
    EXPECT_EQ(bytesOf(kSample), before);

    // Reading the written file back is the real proof: the report alone would not show that the
    // texts landed in the right cells.
    const BatchResult again = batch({"extract", out}, kPartsWindow);
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, edited);
}

TEST_F(Batch, FailedCellMakesTheRunFailButKeepsTheOtherEdits) {
    std::string edited = kPartsTsv;
    // This makes two edits in row 2: the quantity goes from 4 to 8, which works, and the empty
    // last cell gets a note, which fails. The ４ in row 3 is a full-width character, so the search
    // cannot stop there.
    edited.replace(edited.find("4\t\n"), 3, "8\tnote\n"); // 備考 has no text to copy a new one from
    const std::string out = path("out.dxf");
    const BatchResult run = batch({"apply", kSample, file("edited.tsv", edited), "-o", out}, kPartsWindow);
    // Exit code 1 does not mean that no drawing was written. The extraction below reads out.dxf
    // and finds the good edit in it.
    EXPECT_EQ(run.code, 1);
    // The failure appears twice, first as a log line before the totals and then in the cell list
    // with its reason. It is not counted as added.
    EXPECT_EQ(run.out, "Row= 2, Col= 5 : 参照可能な ObjectID が見つかりません.\n[更新] 編集 = 1, 追加 = 0, 削除 = 0\n"
                       "changed Row= 2, Col= 4: \"4\" → \"8\"\n"
                       "failed Row= 2, Col= 5: \"\" → \"note\" (参照可能な ObjectID が見つかりません.)\n");
    const BatchResult again = batch({"extract", out}, kPartsWindow);
    EXPECT_NE(again.out.find("1\t六角ボルト M10×30\tSS400\t8\t\n"), std::string::npos) << again.out;
}

// A spreadsheet cell of two lines cannot go into a single-line text: the cell is not written, the run says why
// and fails, and the other edits go through.
TEST_F(Batch, AMultiLineCellIsNotWrittenAndSaysWhy) {
    std::string edited = kPartsTsv;
    // The quotes keep the line feed inside one field. Without them the table would gain a row and
    // be turned down for its shape before the cell was looked at.
    edited.replace(edited.find("ﾅｯﾄ M10"), std::string("ﾅｯﾄ M10").size(), "\"ﾅｯﾄ\nM12\"");
    edited.replace(edited.find("\t8\t"), 3, "\t9\t");
    const std::string out = path("out.dxf");
    const std::string reason = "改行またはタブを含むため, 1 行の文字には書き込めません.";
    const BatchResult dryRun = batch({"apply", kSample, file("edited.tsv", edited), "--dry-run"}, kPartsWindow);
    // A dry run already knows that this cell will be refused, and prints the new value with its
    // line feed as it is, without the TSV quotes.
    EXPECT_EQ(dryRun.out, "refused Row= 3, Col= 2: \"ﾅｯﾄ M10\" → \"ﾅｯﾄ\nM12\" (" + reason +
                              ")\n"
                              "changed Row= 4, Col= 4: \"8\" → \"9\"\n");
    const BatchResult run = batch({"apply", kSample, file("edited.tsv", edited), "-o", out}, kPartsWindow);
    EXPECT_EQ(run.code, 1);
    // The real run's list is the dry run's output word for word, after the log line and the
    // totals. The refused cell adds to none of the three totals.
    EXPECT_EQ(run.out, "Row= 3, Col= 2 : " + reason + "\n[更新] 編集 = 1, 追加 = 0, 削除 = 0\n" + dryRun.out);
    const BatchResult again = batch({"extract", out}, kPartsWindow);
    EXPECT_NE(again.out.find("2\tﾅｯﾄ M10\tSS400\t４\t\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("3\t平ワッシャー\tＳＵＳ３０４\t9\t\n"), std::string::npos) << again.out;
}

TEST_F(Batch, EditedTableOfAnotherShapeIsRefusedBeforeAnythingIsWritten) {
    const std::string out = path("out.dxf");
    // The shape is compared as a whole before any cell is: one row against six ends the run,
    // though out.dxf was named as the output.
    const BatchResult rows = batch({"apply", kSample, file("rows.tsv", "a\tb\n"), "-o", out}, kPartsWindow);
    EXPECT_EQ(rows.code, 1);
    EXPECT_NE(rows.err.find("error: the edited table has 1 rows; the drawing's has 6"), std::string::npos) << rows.err;
    std::string shortRow = kPartsTsv;
    // Dropping the last TAB turns five cells into four. An empty last cell therefore still needs
    // its TAB; a short row is not filled up.
    shortRow.replace(shortRow.find("\t4\t\n"), 4, "\t4\n");
    const BatchResult cells = batch({"apply", kSample, file("cells.tsv", shortRow), "-o", out}, kPartsWindow);
    EXPECT_NE(cells.err.find("error: row 2 of the edited table has 4 cells"), std::string::npos) << cells.err;
    // Both runs name the same output, so one check at the end covers them both.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Batch, NoTableFoundIsAFailure) {
    const BatchResult run = batch({"extract", kSample, "--window", "1000", "1000", "1001", "1001"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Select = 0\n"), std::string::npos);
    EXPECT_NE(run.err.find("error: no table was found"), std::string::npos);
    // A failed extraction leaves standard output empty, so a script that redirects it does not get
    // half a table.
    EXPECT_EQ(run.out, "");
}

TEST_F(Batch, RefusedDrawingIsNamedWithItsReason) {
    // The length is given because the text ends in a NUL, at which a plain C string would stop: 18
    // letters and spaces, CR, LF, 0x1A and the NUL make 22 bytes.
    const std::string binary = file("bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22));
    const BatchResult run = batch({"extract", binary});
    EXPECT_EQ(run.code, 1);
    // The whole error stream is compared, so the refusal has to come before any of the selection
    // counts are logged.
    EXPECT_EQ(run.err, "error: " + binary +
                           ": this is a binary DXF file; only ASCII DXF can be opened (save it as "
                           "ASCII DXF)\n");
}

TEST_F(Batch, UndeclaredShiftJisTableIsReadAsJapanese) {
    using testing::Tags;
    // Four lines rule one cell from (0, 0) to (10, 10), and the text at (2, 2) lies inside it. Its
    // value is raw Shift-JIS: 0x95 0x94 is 部 and 0x95 0x69 is 品.
    const Tags oneCell{{0, "LINE"}, {8, "0"}, {10, "0"},  {20, "0"},  {11, "10"}, {21, "0"},
                       {0, "LINE"}, {8, "0"}, {10, "0"},  {20, "10"}, {11, "10"}, {21, "10"},
                       {0, "LINE"}, {8, "0"}, {10, "0"},  {20, "0"},  {11, "0"},  {21, "10"},
                       {0, "LINE"}, {8, "0"}, {10, "10"}, {20, "0"},  {11, "10"}, {21, "10"},
                       {0, "TEXT"}, {8, "0"}, {10, "2"},  {20, "2"},  {40, "3"},  {1, "\x95\x94\x95\x69"}};
    const std::string drawing = file("sjis.dxf", testing::drawingText("AC1009", "", oneCell));
    const BatchResult detected = batch({"extract", drawing});
    EXPECT_EQ(detected.out, "部品\n");
    EXPECT_NE(detected.err.find("note: " + drawing + " declares no code page; its texts are read as windows-31j"),
              std::string::npos);
    const BatchResult chosen = batch({"extract", drawing, "--encoding", "ANSI_1252"});
    // The same four bytes read one by one as Windows-1252 give •, ”, • and i. A named encoding
    // therefore wins over the detected one.
    EXPECT_EQ(chosen.out, "•”•i\n");
}

TEST_F(Batch, ExtractReportsTheTextsTheGridLeavesOut) {
    using testing::Tags;
    // The first two texts, at (2, 2) and (3, 3), share the only cell, which ends at x = 10. The
    // third starts at x = 12, to the right of it.
    const Tags oneCellThreeTexts{{0, "LINE"}, {8, "0"}, {10, "0"},  {20, "0"},  {11, "10"}, {21, "0"},
                                 {0, "LINE"}, {8, "0"}, {10, "0"},  {20, "10"}, {11, "10"}, {21, "10"},
                                 {0, "LINE"}, {8, "0"}, {10, "0"},  {20, "0"},  {11, "0"},  {21, "10"},
                                 {0, "LINE"}, {8, "0"}, {10, "10"}, {20, "0"},  {11, "10"}, {21, "10"},
                                 {0, "TEXT"}, {8, "0"}, {10, "2"},  {20, "2"},  {40, "3"},  {1, "under"},
                                 {0, "TEXT"}, {8, "0"}, {10, "3"},  {20, "3"},  {40, "3"},  {1, "over"},
                                 {0, "TEXT"}, {8, "0"}, {10, "12"}, {20, "3"},  {40, "3"},  {1, "beside"}};
    const BatchResult run =
        batch({"extract", file("three.dxf", testing::drawingText("AC1009", "", oneCellThreeTexts))});
    EXPECT_EQ(run.code, 0) << run.err;
    // A cell shows one text, here the later of the two. Texts left out do not make the run fail,
    // so the exit code stays 0 and the report is the only sign of them.
    EXPECT_EQ(run.out, "over\n");
    EXPECT_NE(run.err.find("Yoko = 2, Tate = 2\n[取得] 表示されない文字 = 2\n"
                           "X= 2.000, Y= 2.000 「under」 : Row= 1, Col= 1 の文字に隠れています.\n"
                           "X= 12.000, Y= 3.000 「beside」 : セルの外です.\n"),
              std::string::npos)
        << run.err;
}

TEST_F(Batch, UnwritableOutputIsAFailureThatLeavesNoPartialFile) {
    // The folder is not there and must not be created on the way, which the last check of this
    // test confirms.
    const std::string out = path("missing/out.dxf");
    const BatchResult run = batch({"apply", kSample, file("same.tsv", kPartsTsv), "-o", out}, kPartsWindow);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("error: " + out + ": the drawing cannot be written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(Batch, InputThatIsNoFileIsRefusedAtOnceWithItsReason) {
    // Opening a pipe for reading normally blocks until somebody writes to it. Nobody does here, so
    // a program that opened it without looking at the file type first would hang the test.
    fs::create_directories(dir_ / "folder");
    ::mkfifo(path("pipe").c_str(), 0644);
    const std::string tsv = file("same.tsv", kPartsTsv), out = path("out.dxf");
    // Each kind of bad path is tried as the drawing and as the edited table, since both are inputs
    // that could block or fail. The last case turns to the output path.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"extract", path("folder")}, path("folder") + ": it is a folder"},
        {{"extract", path("pipe")}, path("pipe") + ": it is not a regular file"},
        {{"extract", path("missing.dxf")}, path("missing.dxf") + ": No such file or directory"},
        {{"apply", kSample, path("folder"), "-o", out}, path("folder") + ": it is a folder"},
        {{"apply", kSample, path("pipe"), "-o", out}, path("pipe") + ": it is not a regular file"},
        {{"apply", kSample, path("missing.tsv"), "-o", out}, path("missing.tsv") + ": No such file or directory"},
        {{"apply", kSample, tsv, "-o", path("folder")},
         path("folder") + ": the drawing cannot be written: it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const BatchResult run = batch(c.args, kPartsWindow);
        EXPECT_EQ(run.code, 1);
        // The line end is part of the search, so nothing may follow the reason on its line.
        EXPECT_NE(run.err.find("error: " + c.message + "\n"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

// Writing to /dev/full fails with "no space left", which needs a real standard output. So this
// test starts the built program through the shell and collects the error stream in a file.
TEST_F(Batch, StandardOutputThatCannotBeWrittenIsAFailureThatSaysWhy) {
    const std::string errors = path("errors.txt");
    const std::string command =
        std::string(QV_BATCH_PROGRAM) + " extract " + kSample + " --window -1 39 161 101 > /dev/full 2> " + errors;
    // system() returns a wait status, not the exit code: on Linux an exit with 1 comes back as
    // 256, so it has to be taken apart with the macros.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(bytesOf(errors).find("error: the standard output cannot be written: No space left on device\n"),
              std::string::npos)
        << bytesOf(errors);
}

TEST_F(Batch, WrongCommandLinesAreUsageErrors) {
    // Exit code 2 is for a wrong command line, 1 for a run that failed. Many cases name files such
    // as a.dxf that are not meant to exist, so the options must be checked before a file is
    // opened. The tolerance has to be finite and above zero: 1e999 is too large for a double, and
    // nan and 0 are refused as well.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no command given"},
        {{"convert", "a.dxf"}, "unknown command \"convert\""},
        {{"extract"}, "extract takes one drawing"},
        {{"apply", "a.dxf", "b.tsv"}, "apply needs -o OUT"},
        {{"extract", "a.dxf", "-o", "b.dxf"}, "extract -o takes a .tsv, .txt, .csv or .xlsx file, not \"b.dxf\""},
        {{"extract", "a.dxf", "--csv-encoding", "cp932"}, "--csv-encoding belongs to a .csv file"},
        {{"extract", "a.dxf", "-o", "b.xlsx", "--csv-encoding", "cp932"}, "--csv-encoding belongs to a .csv file"},
        {{"extract", "a.dxf", "-o", "b.csv", "--csv-encoding", "klingon"}, "unknown CSV encoding \"klingon\""},
        {{"apply", "a.dxf", "b.csv", "-o", "c.dxf", "--tsv-encoding", "cp932"}, "--tsv-encoding belongs to a tab"},
        {{"extract", "a.dxf", "--dry-run"}, "--dry-run belongs to apply"},
        {{"extract", "a.dxf", "--window", "1", "2", "3"}, "--window needs 4 values"},
        {{"extract", "a.dxf", "--window", "1", "2", "x", "4"}, "\"x\" is not a number"},
        {{"extract", "a.dxf", "--colour"}, "unknown option \"--colour\""},
        {{"extract", kSample, "--encoding", "klingon"}, "unknown encoding \"klingon\""},
        {{"extract", kSample, "--tolerance", "abc"}, "--tolerance: \"abc\" is not a positive number"},
        {{"extract", kSample, "--tolerance", "nan"}, "--tolerance: \"nan\" is not a positive number"},
        {{"extract", kSample, "--tolerance", "1e999"}, "--tolerance: \"1e999\" is not a positive number"},
        {{"extract", kSample, "--tolerance", ""}, "--tolerance: \"\" is not a positive number"},
        {{"extract", kSample, "--tolerance", "-0.5"}, "--tolerance: \"-0.5\" is not a positive number"},
        {{"extract", kSample, "--tolerance", "0"}, "--tolerance: \"0\" is not a positive number"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const BatchResult run = batch(args);
        EXPECT_EQ(run.code, 2);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the stream begins with "error: ".
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: Qorvex_Vantoro_Batch extract DRAWING"), std::string::npos);
    }
}

// Memory refused under a limit is said in plain words, not as the name of an exception.
TEST_F(Batch, MemoryRefusedUnderALimitSaysSo) {
    const std::string drawing = path("huge.dxf");
    // A gigabyte of nothing: no room on the disk, but more than the limit below lets the reader hold.
    std::ofstream(drawing).close();
    ASSERT_EQ(::truncate(drawing.c_str(), 1LL << 30), 0);
    // The limit is set in a child process, because it would otherwise stay in force for the tests
    // that run after this one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages, the same
        // measure that RLIMIT_AS limits.
        std::ifstream("/proc/self/statm") >> pages;
        // The limit is relative to the present size, since that differs between builds and runs.
        // 64 << 20 adds 64 MiB, enough to start reading but far less than the file's 1 GiB.
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64 << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        std::ostringstream out, err;
        // A failed expectation in the child would not reach the parent, so the result travels as
        // the exit code: 0 if both the code and the message are right. Leaving by _exit skips the
        // exit handlers and stream buffers copied from the parent.
        const int code = runBatch({"extract", drawing}, out, err);
        ::_exit(code == 1 && err.str() == "error: not enough memory\n" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal, for instance after an abort, does not count as exited and fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace qv::standin

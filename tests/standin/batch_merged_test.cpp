// Title blocks whose fields span several lattice cells, through extract --merged and back through apply.
#include "standin/batch/batch_table.h"
#include "standin/batch/table_file.h"
#include "standin/dxf/dxf_reader.h"
#include "tests/standin/batch_fixture.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace qv::standin::testing {
namespace {

const std::string kDin = QV_DIN_TITLE_BLOCK;
const std::string kTgl = QV_TGL_TITLE_BLOCK;

// What a fresh extract of the drawing shows, each lattice cell's own text.
std::string extracted(const std::string& drawing) {
    const BatchResult run = batch({"extract", drawing});
    // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
}

TEST_F(Batch, MergedExtractWritesAFieldsTextInItsTopLeftCellAlone) {
    struct Case {
        std::string drawing;
        std::string merged;
        std::string lattice;
    };
    // The two shapes differ where a text is not drawn in its field's top-left cell. DIN-7200-001
    // stands in the third row of the lattice, but its field begins in the second, so the merged
    // table shows it there. Cells of a field other than the first come out empty.
    const Case cases[] = {
        {kDin,
         "Verantw. Abt.\tTechn. Referenz\t\tDokumentenart\n"
         "Erstellt: Meyer\tStatus\tBlatt 1/2\tDIN-7200-001\n"
         "Genehmigt: Weber\tWelle\t\t\n"
         "2024-01-15\t\t\tRev. A\n",
         "Verantw. Abt.\tTechn. Referenz\t\tDokumentenart\n"
         "Erstellt: Meyer\tStatus\tBlatt 1/2\t\n"
         "Genehmigt: Weber\tWelle\t\tDIN-7200-001\n"
         "2024-01-15\t\t\tRev. A\n"},
        {kTgl,
         "Bearb.\tSchulz\t12.03.85\tVEB Werkzeugmaschinen\t\n"
         "Gepr.\tKrause\t14.03.85\t\t\n"
         "Norm\tTGL 31031\t\tZapfenwelle\tBlatt 1\n"
         "Massst.\t1:1\t\t\tBl. 1\n",
         "Bearb.\tSchulz\t12.03.85\t\t\n"
         "Gepr.\tKrause\t14.03.85\t\tVEB Werkzeugmaschinen\n"
         "Norm\tTGL 31031\t\t\tBlatt 1\n"
         "Massst.\t1:1\t\tZapfenwelle\tBl. 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        const BatchResult merged = batch({"extract", c.drawing, "--merged"});
        ASSERT_EQ(merged.code, 0) << merged.err;
        EXPECT_EQ(merged.out, c.merged);
        EXPECT_EQ(extracted(c.drawing), c.lattice) << "without --merged the lattice cells stay as they are";
    }
}

// The TGL title block with a second text in the tall field that shows "Zapfenwelle", drawn before it in its upper
// lattice cell: the field shows the later text and bears the note of the other one, as a cell that hides texts
// does, while each text stays in its own lattice cell and nothing is there for 更新 to write.
TEST(TitleBlockFields, AFieldWithTwoTextsNotesTheOneItDoesNotShow) {
    std::ifstream file(kTgl, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string shown = "  0\nTEXT\n  5\n51\n";
    const std::size_t at = bytes.find(shown);
    ASSERT_NE(at, std::string::npos);
    // Copies the entity's tags up to the next "  0" line, which starts the next entity. The search
    // begins after the matched head, or it would stop at this entity's own first line.
    std::string hidden = bytes.substr(at, bytes.find("  0\n", at + shown.size()) - at);
    // Turns the copy into the second text: a handle of its own, a height of 6.0 that puts it in
    // the upper lattice cell, and other wording. Each replacement is asserted, so a changed sample
    // drawing fails here and not further down.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"  5\n51\n", "  5\n58\n"},
                                   {" 20\n1.0\n", " 20\n6.0\n"},
                                   {"Zapfenwelle", "Achse"}}) {
        const std::size_t where = hidden.find(from);
        ASSERT_NE(where, std::string::npos) << from;
        hidden.replace(where, from.size(), to);
    }
    // Inserted in front of the original, so it counts as drawn earlier and the field shows the
    // later text, Zapfenwelle.
    bytes.insert(at, hidden);
    const std::size_t seed = bytes.find("$HANDSEED\n  5\n58\n");
    ASSERT_NE(seed, std::string::npos);
    bytes.replace(seed, 18, "$HANDSEED\n  5\n59\n");

    std::ostringstream messages;
    BatchTable table(readDxf(bytes, "tgl_title_block.dxf"), std::nullopt, std::nullopt, messages);
    table.acquire(messages);
    const StringGrid& grid = table.grid();
    // The grid is addressed by column, then row, both counted from 1. The field covers column 4,
    // rows 3 to 4, and Zapfenwelle has its own place in the lower cell.
    const MergedRegion* field = grid.regionAt(4, 3);
    ASSERT_NE(field, nullptr) << messages.str();
    EXPECT_EQ(field->cells, (GridRect{4, 3, 4, 4}));
    EXPECT_EQ(grid.shownText(4, 3), u"Zapfenwelle");
    const UString note = u"隠れている文字:\n「Achse」 X= 87.000, Y= 6.000";
    EXPECT_EQ(grid.cellNote(field->textCol, field->textRow), note) << "the cell the painters mark the field by";
    // The tip is the same over both cells of the field, although the note itself is looked up at
    // the one cell the region names for its text.
    EXPECT_EQ(grid.cellTip(4, 3), note);
    EXPECT_EQ(grid.cellTip(4, 4), note);
    EXPECT_EQ(grid.cellTip(4, 1), u"") << "a field with one text has no note";
    EXPECT_EQ(grid.cell(4, 3), u"Achse") << "each text keeps its lattice cell";
    EXPECT_EQ(grid.cell(4, 4), u"Zapfenwelle");
    // Merging only changes what is shown. Reading the table must not produce changes to write
    // back.
    EXPECT_TRUE(table.pendingChanges().empty());
    EXPECT_EQ(messages.str().find("表示されない文字"), std::string::npos) << "the log stays as it was";
}

TEST_F(Batch, TheMergedShapeAppliesBackInEveryFormat) {
    // Three cells differ from the drawing: the reference in the first row, the number in the
    // second and the revision in the last.
    const TsvRows edited = {
        {u"Verantw. Abt.", u"Techn. Referenz 2", u"", u"Dokumentenart"},
        {u"Erstellt: Meyer", u"Status", u"Blatt 1/2", u"DIN-7200-002"},
        {u"Genehmigt: Weber", u"Welle", u"", u""},
        {u"2024-01-15", u"", u"", u"Rev. B"},
    };
    // Unlike the grid, these rectangles count from 0, as left, top, right, bottom: {3, 1, 3, 2} is
    // the fourth column, rows two and three, which a workbook calls D2:D3.
    const std::vector<GridRect> fields = {{1, 0, 2, 0}, {3, 1, 3, 2}, {1, 2, 2, 3}};
    for (const std::string name : {"cells.tsv", "cells.csv", "cells.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string cells = path(name);
        const BatchResult extract = batch({"extract", kDin, "--merged", "-o", cells});
        ASSERT_EQ(extract.code, 0) << extract.err;
        // The untouched file goes back first. In the merged shape the number stands one row above
        // its lattice cell, so a reading cell by cell would report a move.
        const BatchResult unchanged = batch({"apply", kDin, cells, "--dry-run", "--merged"});
        EXPECT_EQ(unchanged.code, 0) << unchanged.err;
        EXPECT_EQ(unchanged.out, "") << "the empty cells of a field erase nothing";

        // Overwrites the extracted file with the edited rows, so the second apply reads the same
        // name in the same format.
        writeTableFile(cells, edited, {}, std::nullopt, fields);
        const std::string out = path("out.dxf");
        const BatchResult apply = batch({"apply", kDin, cells, "-o", out, "--merged"});
        EXPECT_EQ(apply.code, 0) << apply.err << apply.out;
        EXPECT_EQ(extracted(out), "Verantw. Abt.\tTechn. Referenz 2\t\tDokumentenart\n"
                                  "Erstellt: Meyer\tStatus\tBlatt 1/2\t\n"
                                  "Genehmigt: Weber\tWelle\t\tDIN-7200-002\n"
                                  "2024-01-15\t\t\tRev. B\n")
            << "the number is rewritten where it is drawn, below the field's top-left cell";
    }
}

TEST_F(Batch, TheLatticeShapeStillAppliesCellByCell) {
    const std::string cells = file("cells.tsv", extracted(kDin));
    // Without --merged the lattice cells match the drawing one to one, so nothing is reported.
    EXPECT_EQ(batch({"apply", kDin, cells, "--dry-run"}).out, "");
    std::string moved = bytesOf(cells);
    // The number written into the field's top-left cell and emptied where it stands: read cell by cell, as the
    // field's other cell is not empty.
    moved.replace(moved.find("Blatt 1/2\t\n"), 11, "Blatt 1/2\tX\n");
    // The X stands in the upper cell of the number's field and is reported under its own lattice
    // position, counted from 1: row 2, column 4.
    const BatchResult run = batch({"apply", kDin, file("moved.tsv", moved), "--dry-run"});
    EXPECT_NE(run.out.find("Row= 2, Col= 4"), std::string::npos) << run.out;
}

TEST_F(Batch, AMergedWorkbookHoldsItsFieldsAsMergedCells) {
    const std::string cells = path("cells.xlsx");
    ASSERT_EQ(batch({"extract", kDin, "--merged", "-o", cells}).code, 0);
    const std::string bytes = bytesOf(cells);
    // The stream is handed a pointer into bytes and the archive a pointer to the stream, so both
    // must stay alive until the sheet has been read.
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    orcus::zip_archive zip(&stream);
    zip.load();
    std::vector<unsigned char> sheet;
    ASSERT_TRUE(zip.read_file_entry("xl/worksheets/sheet1.xml", sheet));
    const std::string xml(sheet.begin(), sheet.end());
    for (const char* range : {"B1:C1", "D2:D3", "B3:C4"})
        EXPECT_NE(xml.find(std::string("<mergeCell ref=\"") + range + "\""), std::string::npos) << range;
    // No field of this title block starts in column A, so a range beginning there would mean that
    // cells were merged without cause.
    EXPECT_EQ(xml.find("<mergeCell ref=\"A"), std::string::npos);
}

TEST(BatchArgumentsMerged, OnlyExtractAndApplyTakeMerged) {
    std::ostringstream out, err;
    // Harvest must refuse the option with a non-zero code and say which commands take it, instead
    // of ignoring it.
    EXPECT_NE(runBatch({"harvest", "-o", "r.xlsx", kDin, "--merged"}, out, err), 0);
    EXPECT_NE(err.str().find("--merged belongs to extract and apply"), std::string::npos) << err.str();
}

} // namespace
} // namespace qv::standin::testing

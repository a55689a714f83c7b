// A table on a sheet of paper space: extract, apply, harvest and push pick in the layout named, and a register
// keeps that layout so the push finds the same table again.
#include "standin/batch/register.h"
#include "tests/standin/batch_fixture.h"

namespace qv::standin::testing {
namespace {

// The DIN title block on the sheet "Blatt 2", the TGL one on "Blatt 1", and a small table in the model under them.
const std::string kLayouts = QV_LAYOUT_TITLE_BLOCK;

// A text without a line break is returned whole, as find then yields npos and substr takes
// everything.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST_F(Batch, ExtractPicksInTheLayoutNamed) {
    struct Case {
        std::vector<std::string> options;
        std::string firstRow; // of the table read
    };
    // Without an option the model is read, just as when Model is named. The last case shows that
    // letter case does not matter in a layout name: "blatt 1" finds "Blatt 1".
    const Case cases[] = {
        {{}, "Welle im Modell"},
        {{"--layout", "Model"}, "Welle im Modell"},
        {{"--layout", "Blatt 2"}, "Verantw. Abt.\tTechn. Referenz\t\tDokumentenart"},
        {{"--layout", "blatt 1"}, "Bearb.\tSchulz\t12.03.85\t\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "no layout given" : c.options[1]);
        const BatchResult run = batch({"extract", kLayouts}, c.options);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(firstLine(run.out), c.firstRow);
    }
    // An unknown layout ends with code 1 and an empty standard output, so a caller that redirects
    // the output gets no partial table. The message lists the names that would have worked.
    const BatchResult unknown = batch({"extract", kLayouts, "--layout", "Blatt 3"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("the drawing has no layout named \"Blatt 3\" (it has Model, Blatt 1, Blatt 2)"),
              std::string::npos)
        << unknown.err;
}

TEST_F(Batch, ApplyWritesTheTableOfTheLayoutNamedAndNoOther) {
    const std::vector<std::string> sheet{"--layout", "Blatt 1"};
    // The edited string serves twice, as the input of apply and as the expected output of the
    // extract afterwards. The whole table is compared, so a change to any other cell of the sheet
    // would show as well.
    std::string cells = batch({"extract", kLayouts}, sheet).out;
    cells.replace(cells.find("Schulz"), 6, "Schulze");
    const std::string edited = file("edited.tsv", cells);
    const std::string out = path("out.dxf");
    const BatchResult run = batch({"apply", kLayouts, edited, "-o", out}, sheet);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(batch({"extract", out}, sheet).out, cells);
    // The model and the other sheet are compared with the source drawing, which shows that the
    // edit reached no table but the one named.
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{}, std::vector<std::string>{"--layout", "Blatt 2"}})
        EXPECT_EQ(batch({"extract", out}, other).out, batch({"extract", kLayouts}, other).out);
}

// Works on a copy of the drawing in the test's folder, so the bundled one is out of reach of the
// pushes.
class LayoutRegister : public Batch {
protected:
    void SetUp() override {
        // Must come first: it empties and creates the folder that the copy goes into.
        Batch::SetUp();
        drawing_ = path("sheets.dxf");
        fs::copy_file(kLayouts, drawing_);
    }
    std::string drawing_;
};

TEST_F(LayoutRegister, PushPicksInTheLayoutTheHarvestRecorded) {
    // Both register formats go through the same steps, since each has to store the layout and
    // return it.
    for (const std::string& registerFile : {path("register.xlsx"), path("register.csv")}) {
        SCOPED_TRACE(registerFile);
        ASSERT_EQ(batch({"harvest", "-o", registerFile, "--layout", "Blatt 1", drawing_}).code, 0);
        std::vector<RegisterEntry> entries = readRegister(registerFile, std::nullopt);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].pick.layout, "Blatt 1");
        // The at() calls check the indexes that the plain brackets in the next step rely on.
        ASSERT_EQ(entries[0].cells.at(0).at(1), u"Schulz");
        entries[0].cells[0][1] = u"Schulze";
        writeRegister(registerFile, entries, std::nullopt);

        // A layout on the command line that contradicts the recorded one is refused and not given
        // preference. The refusal is reported for the drawing on standard output.
        const BatchResult other = batch({"push", registerFile, "--dry-run", "--layout", "Blatt 2"});
        EXPECT_NE(other.out.find("refused " + drawing_ +
                                 ": --layout Blatt 2 was given, but the register records the layout the drawing was "
                                 "harvested with, Blatt 1"),
                  std::string::npos)
            << other.out;

        const std::string folder = path("pushed");
        // Both rounds of the loop share this folder, so the files of the first are cleared away
        // before the second pushes.
        fs::remove_all(folder);
        // No layout is given here, so the edit can reach Blatt 1 only through the register. The
        // result keeps the drawing's file name inside the output folder.
        const BatchResult run = batch({"push", registerFile, "-o", folder});
        ASSERT_EQ(run.code, 0) << run.out << run.err;
        const std::string pushed = folder + "/sheets.dxf";
        EXPECT_EQ(firstLine(batch({"extract", pushed, "--layout", "Blatt 1"}).out), "Bearb.\tSchulze\t12.03.85\t\t");
        EXPECT_EQ(batch({"extract", pushed}).out, batch({"extract", drawing_}).out) << "the model's table untouched";
    }
}

TEST_F(LayoutRegister, ARegisterFromBeforeTheLayoutWasKeptTakesThePushsLayout) {
    const std::string registerFile = path("register.csv");
    ASSERT_EQ(batch({"harvest", "-o", registerFile, "--layout", "Blatt 1", drawing_}).code, 0);
    // The same register as a version that kept no layout wrote it: eight fields a record.
    std::string csv = bytesOf(registerFile);
    // Cuts the last column off the header and off the record: ",layout" and ",Blatt 1" go, the
    // line end stays. Requiring \r\n after the field keeps other places that contain the same
    // words untouched. Each replacement removes its match, so the inner loop ends.
    for (const std::string& field : {std::string(",layout\r\n"), std::string(",Blatt 1\r\n")})
        for (std::size_t at; (at = csv.find(field)) != std::string::npos;)
            csv.replace(at, field.size(), "\r\n");
    std::ofstream(registerFile, std::ios::binary | std::ios::trunc) << csv;
    const std::vector<RegisterEntry> entries = readRegister(registerFile, std::nullopt);
    ASSERT_EQ(entries.size(), 1u);
    // A missing column reads as an empty layout and not as an error. The tolerance is checked too,
    // to show that the remaining fields still land in their places.
    EXPECT_EQ(entries[0].pick.layout, "");
    EXPECT_EQ(entries[0].pick.tolerance, "0.1");

    // With no layout recorded or given, the push looks in the model. Its table has one row against
    // the four harvested from the sheet, and the mismatch in size makes the push fail before any
    // cell is compared.
    const BatchResult inModel = batch({"push", registerFile, "--dry-run"});
    EXPECT_NE(inModel.out.find("failed " + drawing_ + ": the edited table has 4 rows; the drawing's has 1"),
              std::string::npos)
        << "without a layout the model's table is picked: " << inModel.out;
    // With the layout supplied, the push finds the table that was harvested. Nothing was edited,
    // so it reports the drawing as unchanged.
    const BatchResult onSheet = batch({"push", registerFile, "--dry-run", "--layout", "Blatt 1"});
    EXPECT_NE(onSheet.out.find("unchanged " + drawing_), std::string::npos) << onSheet.out;
}

} // namespace
} // namespace qv::standin::testing

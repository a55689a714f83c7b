// Real drawings from other CAD programs: every ASCII one gives back its bytes, binary ones are refused, and the
// texts come out in the right characters.
#include "standin/drawing/bounds.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qv::standin {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const fs::path kCorpus = QV_CORPUS_DIR;

// Binary mode keeps the line ends as they are, which the byte comparison needs. A file that cannot
// be opened gives an empty string.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the directory itself is searched, and only for the extension in lower case. The iterator's
// order is unspecified, so the sort gives each run the same sequence.
std::vector<fs::path> corpusDrawings() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(kCorpus))
        if (entry.path().extension() == ".dxf")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class Corpus : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so no test touches a missing
    // directory.
    void SetUp() override {
        if (!fs::is_directory(kCorpus))
            GTEST_SKIP() << "the drawing corpus is not beside the project (" << kCorpus << ")";
    }
    Drawing read(const std::string& name) { return readDxfFile((kCorpus / name).string()); }
};

TEST_F(Corpus, AsciiDrawingsComeBackByteForByteAndBinaryOnesAreRefused) {
    int ascii = 0, binary = 0;
    for (const fs::path& path : corpusDrawings()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = bytesOf(path);
        // rfind with position 0 can match at the start alone, so this asks whether the file begins
        // with the binary signature.
        if (bytes.rfind("AutoCAD Binary DXF", 0) == 0) {
            ++binary;
            try {
                readDxfFile(path.string());
                // Reached only when the reader did not throw. An exception of a type other than
                // DxfError leaves the test and fails it as well.
                ADD_FAILURE() << "a binary DXF file was read";
            } catch (const DxfError& e) {
                // The message has to open with the path and a colon, so that a user with many
                // files sees which one was refused; reason() is checked for the cause.
                EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
                EXPECT_NE(e.reason().find("binary DXF"), std::string::npos) << e.what();
            }
            continue;
        }
        ++ascii;
        const Drawing drawing = readDxfFile(path.string());
        // A plain truth check: on failure it reports the file through the trace above without
        // printing two whole drawings.
        EXPECT_TRUE(writeDxf(drawing) == bytes);
    }
    // Both counters must move, or a corpus lacking one kind would let its half of the test pass
    // unchecked.
    EXPECT_GT(ascii, 0);
    EXPECT_GT(binary, 0);
}

TEST_F(Corpus, ShiftJisFilesWithoutCodePageReadAsJapanese) {
    const Drawing mixed = read("jwcad_q034rt_mixed_text.dxf");
    EXPECT_EQ(mixed.source.encoding, "windows-31j");
    // The value mixes ASCII, two-byte kanji and half-width katakana, which are single bytes above
    // 0x7F in this encoding. A decoder that took each high byte for the start of a pair would
    // garble it.
    EXPECT_EQ(firstText(mixed).value, u"A日本ｶﾅ1");

    const Drawing rotated = read("jwcad_q082rt_rotated_text.dxf");
    const TextShape& text = firstText(rotated);
    EXPECT_EQ(text.value, u"検証Bｺ3");
    // The shape keeps the angle in degrees, as DXF text entities do.
    EXPECT_NEAR(text.rotation, 15.00007, 1e-4);

    const Drawing layered = read("jwcad_q057rt_layer_name.dxf");
    EXPECT_EQ(layered.name(firstOfType(layered, u"LINE")->layer), u"_0-0_検証層A");
}

TEST_F(Corpus, CodePageBytesAndUnicodeEscapesMix) {
    // No code page declared, Latin bytes besides escapes: Windows-1252 and the escapes decoded.
    const Drawing drawing = read("ezdxf_ASCII_R12.dxf");
    EXPECT_EQ(drawing.source.encoding, "windows-1252");
    // Windows-1252 has no Greek capitals such as Λ or Γ, so these can only come from escapes,
    // while Ä, Ü and Ö exist in the code page.
    EXPECT_EQ(drawing.name(firstOfType(drawing, u"LINE")->layer), u"ΛΑΓΕΡÄÜÖ");
}

TEST_F(Corpus, LowerCaseEscapesAreDecoded) {
    const Drawing drawing = read("qcad_dl3dl_TGL31031_1.dxf");
    bool found = false;
    for (const Entity& entity : drawing.entities())
        if (entity.kind == ShapeKind::Text)
            found = found || drawing.text(entity).value == u"löschen";
    // One text that reads exactly so is enough; an escape left undecoded would make the comparison
    // fail for it.
    EXPECT_TRUE(found);
}

TEST_F(Corpus, JustifiedTextsKeepTheInsertionPointTheirWriterStored) {
    // QCAD stores the point it computed with the font; the estimate from the characters would differ from it.
    const Drawing qcad = read("qcad_dl3dl_DIN7200.dxf");
    const TextShape& blatt = textOf(qcad, qcad.find(0xC00));
    EXPECT_EQ(blatt.value, u"Blatt");
    // Compared exactly, without a tolerance: the number must be the one stored in the file. The
    // check against baselineStart below proves that the estimate did not replace it.
    EXPECT_EQ(blatt.insertion[0], 2509.5992834711788);
    EXPECT_EQ(blatt.insertion[1], -313.98232003527886);
    EXPECT_NE(blatt.insertion, baselineStart(blatt));

    // Here group 10 lies some 440 units from a one-letter text: a placeholder, so the estimate serves.
    const Drawing symbols = read("qcad_dl3dl_Symbole.dxf");
    const TextShape& letter = textOf(symbols, symbols.find(0xAE2));
    EXPECT_EQ(letter.alignmentPoint[0], 2.1212121000000934);
    EXPECT_EQ(letter.insertion, baselineStart(letter));
}

TEST_F(Corpus, DamagedDrawingsLoadWithTheirEntities) {
    const Drawing noHeader = read("ezdxf_recover01.dxf");
    int lines = 0, texts = 0;
    // Each comparison adds 0 or 1, so entities of other kinds are passed over. The exact totals
    // below would reveal a reader that stops early at damage.
    for (const Entity& entity : noHeader.entities()) {
        lines += entity.kind == ShapeKind::Line;
        texts += entity.kind == ShapeKind::Text;
    }
    EXPECT_EQ(lines, 1441);
    EXPECT_EQ(texts, 63);
}

TEST_F(Corpus, HandlesBecomeIdsAndCopiesTakeNewOnes) {
    Drawing drawing = read("libredwg_example_2018.dxf");
    const Entity* text = firstOfType(drawing, u"TEXT");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->id, static_cast<EntityId>(drawing.handle(*text)));
    // The id is copied out before copy() adds an entity; from there on the text is looked up by id
    // and the pointer is no longer used.
    const EntityId original = text->id;
    // Read before the copy, which uses this handle up: the copy's id must equal it, and the reread
    // drawing must continue above it.
    const std::uint64_t seed = drawing.nextHandle();
    const EntityId copy = drawing.copy(original);
    EXPECT_EQ(copy, static_cast<EntityId>(seed));

    const Drawing reread = readDxf(writeDxf(drawing), "copy.dxf");
    const Entity* copied = reread.find(copy);
    ASSERT_TRUE(copied);
    EXPECT_EQ(textOf(reread, copied).value, textOf(reread, reread.find(original)).value);
    EXPECT_EQ(reread.name(copied->layer), reread.name(reread.find(original)->layer));
    EXPECT_GT(reread.nextHandle(), seed);
}

} // namespace
} // namespace qv::standin

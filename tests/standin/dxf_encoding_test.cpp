// Texts in the character set the file declares (or, undeclared, the one its bytes show), with \U+ escapes for
// characters the code page lacks and carets for control characters, both ways.
#include "standin/automation/entity_object.h"
#include "standin/batch/batch_run.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qv::standin {
namespace {

using namespace testing;

// "部品表" and "ﾅｯﾄ" in Shift-JIS.
const std::string kPartsListSjis = "\x95\x94\x95\x69\x95\x5C";
// Half-width kana take one byte each in Shift-JIS where the kanji above take two, so a text
// holding both checks that the reader pairs only true lead bytes.
const std::string kNutHalfWidthSjis = "\xC5\xAF\xC4";

// Builds a drawing with one TEXT of handle 2A. The value and the layer go in as raw bytes, so
// callers must pass them already encoded in the character set under test; an empty codePage stands
// for a drawing that declares none.
std::string r12Text(const std::string& codePage, const std::string& value, const std::string& layer = "0") {
    return drawingText(
        "AC1009", codePage,
        {{0, "TEXT"}, {5, "2A"}, {8, layer}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {40, "2.5"}, {1, value}}, "2B");
}

// Edits through the automation object, which marks the text for encoding anew on the next write.
// The drawing must hold a TEXT, because the search result is dereferenced unchecked.
void setText(Drawing& drawing, const UString& value) {
    EntityObject(drawing, firstOfType(drawing, u"TEXT")->id).setTextString(value);
}

TEST(DxfEncoding, ShiftJisR12DeclaringItsCodePage) {
    // The last byte of 表 is 0x5C, the ASCII backslash. The reader has to take it together with its
    // lead byte 0x95 before it looks for escapes, or the character is torn apart. The layer
    // carries the same bytes, so names are tested along with values.
    Drawing drawing =
        readDxf(r12Text("ANSI_932", kPartsListSjis + " " + kNutHalfWidthSjis, kPartsListSjis), "sjis.dxf");
    EXPECT_EQ(drawing.source.encoding, "windows-31j");
    EXPECT_EQ(firstText(drawing).value, u"部品表 ﾅｯﾄ");
    EXPECT_EQ(drawing.name(firstOfType(drawing, u"TEXT")->layer), u"部品表");

    // ① is in code page 932 (0x8740); € and 한 are not and go as escapes.
    setText(drawing, u"表①€한");
    const std::string written = writeDxf(drawing);
    // 表 goes out as 95 5C and ① as 87 40, followed by the two escapes. The line feeds at both ends
    // of the pattern tie it to a whole value line, so stray characters around the value would fail
    // too.
    EXPECT_NE(written.find("\n\x95\x5C\x87\x40\\U+20AC\\U+D55C\n"), std::string::npos);
    EXPECT_EQ(firstText(readDxf(written, "again.dxf")).value, u"表①€한");
}

TEST(DxfEncoding, Utf8From2007OnWritesCharactersAsThemselves) {
    const std::string utf8Value = "日本語テキスト Ä";
    // The header still declares ANSI_1252, yet from this version on the texts are UTF-8, so the
    // declaration must not decide the encoding.
    Drawing drawing = readDxf(drawingText("AC1032", "ANSI_1252",
                                          {{0, "TEXT"},
                                           {5, "2A"},
                                           {100, "AcDbEntity"},
                                           {8, "0"},
                                           {100, "AcDbText"},
                                           {10, "0"},
                                           {20, "0"},
                                           {30, "0"},
                                           {40, "1"},
                                           {1, utf8Value},
                                           {100, "AcDbText"}},
                                          "30"),
                              "utf8.dxf");
    EXPECT_EQ(drawing.source.encoding, "UTF-8");
    EXPECT_EQ(firstText(drawing).value, u"日本語テキスト Ä");
    setText(drawing, u"€한①");
    const std::string written = writeDxf(drawing);
    EXPECT_NE(written.find("\n€한①\n"), std::string::npos);
    // Code page 1252 lacks 한 and ①, so an escape here would mean that the writer had followed the
    // declared code page instead of the encoding it read with.
    EXPECT_EQ(written.find("\\U+"), std::string::npos);
}

TEST(DxfEncoding, EscapesOnReadInEitherCaseAndOnWriteForWhatTheCodePageLacks) {
    Drawing drawing = readDxf(r12Text("ANSI_1252", "\\U+65E5\\u+672c \xC4 \\U+12"), "escapes.dxf");
    // An escape needs four hex digits; a short one stays as it is.
    EXPECT_EQ(firstText(drawing).value, u"日本 Ä \\U+12");
    // Setting the value makes the writer encode the line afresh; an unchanged text would go out
    // with the bytes it was read from, lower-case escape included.
    setText(drawing, u"日本 Ä");
    // Both escapes come out in upper case, while Ä stays the single byte C4 because code page 1252
    // has it.
    EXPECT_NE(writeDxf(drawing).find("\n\\U+65E5\\U+672C \xC4\n"), std::string::npos);
}

TEST(DxfEncoding, ControlCharactersTravelAsCarets) {
    Drawing drawing = readDxf(r12Text("ANSI_1252", "a^Jb^ c^Id"), "carets.dxf");
    EXPECT_EQ(firstText(drawing).value, u"a\nb^c\td");
    // A line feed written raw would end the value line and break the file.
    setText(drawing, u"x\ny^z\r");
    const std::string written = writeDxf(drawing);
    // The literal caret gains a space, so that reading does not take it and the z after it for a
    // control character.
    EXPECT_NE(written.find("\nx^Jy^ z^M\n"), std::string::npos);
    EXPECT_EQ(firstText(readDxf(written, "again.dxf")).value, u"x\ny^z\r");
}

TEST(DxfEncoding, UndeclaredCodePageIsDecidedByTheBytes) {
    struct Case {
        const char* name;
        std::string value;
        const char* encoding;
        UString text;
    };
    // Each row holds bytes that could mislead a simple test. C4 DC D6 are three valid half-width
    // kana but read as ÄÜÖ, and E4 6E in Männer forms a valid Shift-JIS pair. Plain ASCII fits
    // every candidate and falls to windows-1252.
    const Case cases[] = {
        {"Shift-JIS kanji", kPartsListSjis, "windows-31j", u"部品表"},
        {"Latin letters that are half-width kana in Shift-JIS", "\xC4\xDC\xD6", "windows-1252", u"ÄÜÖ"},
        {"Latin letter before a letter, a valid Shift-JIS pair of a rare lead", "M\xE4nner", "windows-1252", u"Männer"},
        {"UTF-8", "\xE9\x83\xA8\xE5\x93\x81", "UTF-8", u"部品"},
        {"ASCII only", "ABC", "windows-1252", u"ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing drawing = readDxf(r12Text("", c.value), "undeclared.dxf");
        EXPECT_EQ(drawing.source.encoding, c.encoding);
        EXPECT_EQ(firstText(drawing).value, c.text);
    }
}

TEST(DxfEncoding, EveryEntityKeepsItsOwnLayerNameAmongManyAndEmptyOnes) {
    // A, the empty name and 部 each come back after other names, at 11, 10 and 13. A lookup that
    // remembers only recent names, or takes an empty one for the previous layer, would give some
    // entity the wrong layer.
    const std::vector<std::string> layers{"A", "",  "\x95\x94", "B", "C", "D", "E",
                                          "F", "G", "H",        "",  "A", "I", "\x95\x94"};
    Tags tags;
    for (const std::string& layer : layers)
        tags.insert(tags.end(), {{0, "LINE"}, {8, layer}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    const Drawing drawing = readDxf(drawingText("AC1009", "ANSI_932", tags), "layers.dxf");
    // Stops the test on a wrong count, since the loop below indexes the entities by position in
    // layers.
    ASSERT_EQ(drawing.entities().size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        EXPECT_EQ(drawing.name(drawing.entities()[i].layer), layers[i] == "\x95\x94" ? u"部" : fromUtf8(layers[i]))
            << i;
}

TEST(DxfEncoding, DeclaredCodePageNamesAreReadOrTheBytesExamined) {
    struct Case {
        const char* codePage;
        std::string value;
        const char* encoding;
        UString text;
    };
    // The first rows would read differently under windows-1252, where A4 is not the euro sign, so
    // they pass only if the declared name is understood. One is in lower case, as letter case must
    // not matter. ASCII appears twice with different bytes and must give two different encodings.
    const Case cases[] = {
        {"ISO8859_5", "\xB4\xD0", "iso-8859-5", u"Да"},
        {"iso8859_15", "\xA4", "iso-8859-15", u"€"},
        {"BIG5", "\xA4\xE5", "windows-950", u"文"},
        // Names that say nothing of the bytes: what the bytes show serves, as for a file that declares none.
        {"ASCII", kPartsListSjis, "windows-31j", u"部品表"},
        {"ASCII", "\xC4", "windows-1252", u"Ä"},
        {"ANSI_99999", "\xE9\x83\xA8", "UTF-8", u"部"},
        {"ISO8859_99", "\xC4", "windows-1252", u"Ä"},
    };
    for (const Case& c : cases) {
        // The encoding joins the trace because the code page name alone does not tell the two
        // ASCII rows apart.
        SCOPED_TRACE(std::string(c.codePage) + " " + c.encoding);
        const Drawing drawing = readDxf(r12Text(c.codePage, c.value), "declared.dxf");
        EXPECT_EQ(drawing.source.encoding, c.encoding);
        EXPECT_EQ(firstText(drawing).value, c.text);
    }
}

TEST(DxfEncoding, ChosenEncodingOverridesTheDeclaredCodePage) {
    ReadOptions options;
    options.encoding = "windows-1251";
    // Nothing declared, a usable code page and a name that says nothing of the bytes: the chosen
    // encoding must win over each.
    for (const char* codePage : {"", "ANSI_1252", "ASCII"}) {
        SCOPED_TRACE(codePage);
        const Drawing drawing = readDxf(r12Text(codePage, "\xC4\xE0"), "cyrillic.dxf", options);
        EXPECT_EQ(drawing.source.encodingOrigin, EncodingOrigin::Chosen);
        EXPECT_EQ(firstText(drawing).value, u"Да");
    }
}

TEST(DxfEncoding, BatchReadsADrawingDeclaringAsciiAndTakesTheEncodingItIsTold) {
    // Four lines close a square of side 10 and the text at (2, 2) lies inside it, which gives the
    // extraction a table of one cell.
    const Tags oneCell{{0, "LINE"}, {8, "0"}, {10, "0"},  {20, "0"},  {11, "10"}, {21, "0"},
                       {0, "LINE"}, {8, "0"}, {10, "0"},  {20, "10"}, {11, "10"}, {21, "10"},
                       {0, "LINE"}, {8, "0"}, {10, "0"},  {20, "0"},  {11, "0"},  {21, "10"},
                       {0, "LINE"}, {8, "0"}, {10, "10"}, {20, "0"},  {11, "10"}, {21, "10"},
                       {0, "TEXT"}, {8, "0"}, {10, "2"},  {20, "2"},  {40, "3"},  {1, "\xC4\xE0"}};
    const auto path = std::filesystem::temp_directory_path() / "qv-ascii-code-page.dxf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // batch run opens it.
    std::ofstream(path, std::ios::binary) << drawingText("AC1015", "ASCII", oneCell);
    // The same bytes C4 E0 give Äà when the encoding is worked out and Да when it is told. The
    // option also takes a code page name in the DXF spelling.
    for (const auto& [more, cell] :
         {std::pair<std::vector<std::string>, std::string>{{}, "Äà\n"}, {{"--encoding", "ANSI_1251"}, "Да\n"}}) {
        std::vector<std::string> args{"extract", path.string()};
        args.insert(args.end(), more.begin(), more.end());
        std::ostringstream out, err;
        EXPECT_EQ(runBatch(args, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), cell);
        // Without the option the guess must be reported, though the run still succeeds with status
        // 0.
        if (more.empty())
            EXPECT_NE(err.str().find("declares the code page \"ASCII\", which says nothing of its texts' bytes; they "
                                     "are read as windows-1252"),
                      std::string::npos)
                << err.str();
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace qv::standin

// A drawing whose character set is guessed from its bytes is guessed again each time it is read: whatever an edit
// writes, reading the written file gives every untouched text as before and the edited ones as typed. And no
// character is lost on the way, the invisible ones included.
#include "standin/automation/entity_object.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "tests/standin/dxf_text.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

using namespace testing;

// Builds small drawings of TEXT entities, edits them through EntityObject, and checks the bytes
// writeDxf gives or the texts readDxf finds in them again. texts and textNumber apply the same
// filter, live TEXT entities in the drawing's order, so an index into one fits the other. Some
// drawings leave the code page out or declare ASCII and have it guessed; others name their code
// page or are UTF-8, to show which characters are stored as bytes and which as \U+ escapes.
Tags textTag(const std::string& handle, double y, const std::string& value) {
    return {{0, "TEXT"}, {5, handle}, {8, "0"}, {10, "1.0"}, {20, std::to_string(y)}, {40, "2.5"}, {1, value}};
}

// An R12 drawing of one text a line, with the code page given (none when empty).
std::string textsDrawing(const std::string& codePage, const std::vector<std::string>& values) {
    Tags tags;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Tags text = textTag(std::to_string(20 + i), static_cast<double>(i) * 5, values[i]);
        tags.insert(tags.end(), text.begin(), text.end());
    }
    return drawingText("AC1009", codePage, tags, "40");
}

std::vector<UString> texts(const Drawing& drawing) {
    std::vector<UString> out;
    for (const Entity& entity : drawing.entities())
        if (entity.live() && drawing.typeName(entity) == u"TEXT")
            out.push_back(drawing.text(entity).value);
    return out;
}

// n counts down at live TEXT entities alone, since && stops before n-- for the others. An index
// past the last text throws instead of giving the id of something else.
EntityId textNumber(const Drawing& drawing, std::size_t n) {
    for (const Entity& entity : drawing.entities())
        if (entity.live() && drawing.typeName(entity) == u"TEXT" && n-- == 0)
            return entity.id;
    throw std::out_of_range("no such text");
}

// "番号" and "ｱｲ" in Shift-JIS; "Ø20 ±0.1" in Windows-1252.
const std::string kNumberSjis = "\x94\xD4\x8D\x86";
// Both bytes are also characters of Windows-1252, ± and ², so without the kanji beside them they
// say little about the character set.
const std::string kKanaSjis = "\xB1\xB2";
// The literal is split because a hex escape takes in all the hex digits after it: \xD820 would be
// one escape, too large for a char.
const std::string kDiameter1252 = "\xD8"
                                  "20 \xB1"
                                  "0.1";

TEST(DxfReguess, AnEditReadsBackWithEveryUntouchedTextAsBefore) {
    struct Case {
        const char* name;
        const char* codePage;
        std::vector<std::string> values;
        std::size_t edited;
        UString typed;
    };
    // In the last two cases the erased text holds the byte that rules the other reading out.
    // Without 0x80, the bytes 95 94 could be the Shift-JIS kanji 部 instead of •”; without the lone
    // 0xD8, C3 A9 could be é in UTF-8 instead of Ã©.
    const Case cases[] = {
        {"ASCII sheet declaring ASCII, a dash typed", "ASCII", {"Zust", "Blatt"}, 0, u"—Note"},
        {"Windows-1252 table, a dash typed", "", {kDiameter1252, "Zust"}, 1, u"—see A"},
        {"Windows-1252 table, UTF-8-like Latin typed", "", {kDiameter1252, "Zust"}, 1, u"Ã©"},
        {"Shift-JIS table, a kanji of the IBM extensions typed", "", {kNumberSjis, "A"}, 1, u"髙橋"},
        {"Shift-JIS table, its one common kanji replaced", "", {kNumberSjis, kKanaSjis}, 0, u"A"},
        {"Shift-JIS table, its one common kanji emptied", "", {kNumberSjis, kKanaSjis}, 0, u""},
        {"Shift-JIS table declaring ASCII, the kanji emptied", "ASCII", {kNumberSjis, kKanaSjis}, 0, u""},
        {"Windows-1252 table, its one letter no Shift-JIS emptied", "", {"\x80", "\x95\x94"}, 0, u""},
        {"Windows-1252 table, its one letter no UTF-8 emptied", "", {"\xD8", "\xC3\xA9"}, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing = readDxf(textsDrawing(c.codePage, c.values), "guessed.dxf");
        // A case says something about guessing only if the character set was in fact guessed, even
        // where the header declares ASCII.
        ASSERT_EQ(drawing.source.encodingOrigin, EncodingOrigin::Detected);
        std::vector<UString> expected = texts(drawing);
        const EntityId id = textNumber(drawing, c.edited);
        if (c.typed.empty()) {
            // An empty typed text erases the entity rather than storing an empty string, so its
            // place leaves the expected list too.
            drawing.erase(id);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(c.edited));
        } else {
            EntityObject(drawing, id).setTextString(c.typed);
            expected[c.edited] = c.typed;
        }
        const Drawing again = readDxf(writeDxf(drawing), "again.dxf");
        EXPECT_EQ(texts(again), expected);
    }
}

TEST(DxfReguess, NewCharactersOfADrawingGuessedFromAsciiGoAsEscapes) {
    Drawing drawing = readDxf(textsDrawing("ASCII", {"Zust"}), "qcad.dxf");
    EntityObject(drawing, textNumber(drawing, 0)).setTextString(u"—Note Ø");
    const std::string written = writeDxf(drawing);
    // Windows-1252 has both characters, yet they are expected as escapes here. The newlines around
    // the text pin down the whole value.
    EXPECT_NE(written.find("\n\\U+2014Note \\U+00D8\n"), std::string::npos);
    // Nothing else of the file changes: the header still says what it said.
    EXPECT_NE(written.find("$DWGCODEPAGE\n  3\nASCII\n"), std::string::npos);
}

TEST(DxfReguess, InvisibleCharactersGoAsEscapesWhereTheCodePageLacksThem) {
    struct Case {
        const char* codePage;
        UString text;
        std::string stored;
    };
    // An escape holds one UTF-16 unit in four hex digits, so U+E0100 goes as the pair DB40 DD00,
    // and in \U+200Bb the last b is text. Windows-1252 has the soft hyphen as byte AD, which is
    // why it is stored as that byte there.
    const Case cases[] = {
        {"ANSI_932", u"葛\U000E0100城", "\x8A\x8B\\U+DB40\\U+DD00\x8F\xE9"},
        {"ANSI_932", u"a\u200Bb\u200Dc\uFEFFd\u200Ee\u00ADf\uFE0F",
         "a\\U+200Bb\\U+200Dc\\U+FEFFd\\U+200Ee\\U+00ADf\\U+FE0F"},
        {"ANSI_1252", u"a\u00ADb\u200Bc",
         "a\xAD"
         "b\\U+200Bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        Drawing drawing = readDxf(textsDrawing(c.codePage, {"x"}), "declared.dxf");
        EntityObject(drawing, textNumber(drawing, 0)).setTextString(c.text);
        const std::string written = writeDxf(drawing);
        EXPECT_NE(written.find("\n" + c.stored + "\n"), std::string::npos);
        EXPECT_EQ(texts(readDxf(written, "again.dxf")), std::vector<UString>{c.text});
    }
}

TEST(DxfReguess, AnEscapeOfHalfASurrogatePairStaysAsWritten) {
    for (const char* codePage : {"ANSI_1252", "ANSI_932"}) {
        SCOPED_TRACE(codePage);
        // The first value has a high half alone, the second a proper pair for U+1F600, the third
        // both halves in the wrong order, which is no pair.
        const std::string bytes = textsDrawing(codePage, {"\\U+D800x", "\\U+D83D\\U+DE00", "\\U+DC00\\U+D800"});
        Drawing drawing = readDxf(bytes, "surrogates.dxf");
        EXPECT_EQ(texts(drawing), (std::vector<UString>{u"\\U+D800x", u"😀", u"\\U+DC00\\U+D800"}));
        // Set again as read, no text changes, and so no byte.
        for (std::size_t i = 0; i < 3; ++i)
            EntityObject(drawing, textNumber(drawing, i)).setTextString(texts(drawing)[i]);
        EXPECT_EQ(writeDxf(drawing), bytes);
    }
}

TEST(DxfReguess, HalfASurrogatePairIsWrittenAsItsEscapeInUtf8Too) {
    Drawing drawing = readDxf(drawingText("AC1032", "", textTag("20", 0, "x"), "40"), "utf8.dxf");
    EntityObject(drawing, textNumber(drawing, 0)).setTextString(UString(u"a") + char16_t(0xD800) + u"b😀");
    EXPECT_NE(writeDxf(drawing).find("\na\\U+D800b\xF0\x9F\x98\x80\n"), std::string::npos);
}

} // namespace
} // namespace qv::standin

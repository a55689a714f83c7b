#include "platform/win/system_width_mapping.h"
#include "text/portable_width_mapping.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace qv::platform::win {
namespace {

const SystemWidthMapping mapping;

TEST(SystemWidthMapping, SoundMarksJoinAndSplitSoLengthsChange) {
    struct Case {
        std::u16string_view half, full;
    };
    for (const Case& c :
         {Case{u"ｶﾞｷﾞ", u"ガギ"}, Case{u"ﾊﾟ", u"パ"}, Case{u"ｳﾞ", u"ヴ"}, Case{u"A1 ", u"Ａ１\u3000"}}) {
        EXPECT_EQ(mapping.toFullWidth(c.half), c.full);
        EXPECT_EQ(mapping.toHalfWidth(c.full), c.half);
    }
}

TEST(SystemWidthMapping, EmptyTextAndTextWithoutWidthFormsStayAsTheyAre) {
    EXPECT_EQ(mapping.toFullWidth(u""), u"");
    EXPECT_EQ(mapping.toHalfWidth(u""), u"");
    EXPECT_EQ(mapping.toHalfWidth(u"ひらがな漢字\U00020BB7"), u"ひらがな漢字\U00020BB7");
    // Windows keeps the backslash apart from the full-width reverse solidus in both directions.
    EXPECT_EQ(mapping.toFullWidth(u"\\"), u"\\");
    EXPECT_EQ(mapping.toHalfWidth(u"\uFF3C"), u"\uFF3C");
}

UString unitsOf(const std::string& field) {
    UString units;
    std::istringstream hex(field);
    unsigned unit = 0;
    while (hex >> std::hex >> unit)
        units.push_back(static_cast<char16_t>(unit));
    return units;
}

// Wine maps the half-width box-drawing and arrow forms to their full-width counterparts and back; Windows, whose
// behaviour the table records, does not.
bool knownWineDifference(const UString& input, bool toFull) {
    static const std::set<char16_t> wideForms{0x2502, 0x2190, 0x2191, 0x2192, 0x2193, 0x25A0, 0x25CB};
    if (input.size() != 1)
        return false;
    return toFull ? (input[0] >= 0xFFE8 && input[0] <= 0xFFEE) : wideForms.count(input[0]) > 0;
}

bool runningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(SystemWidthMapping, AgreesWithTheRecordedWindowsTable) {
    std::ifstream table(QV_WIDTHMAP_TSV);
    if (!table)
        GTEST_SKIP() << "no width table at " << QV_WIDTHMAP_TSV;
    std::string line;
    std::getline(table, line); // column names
    int rows = 0, passedOver = 0, mismatches = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string input, full, half;
        std::getline(fields, input, '\t');
        std::getline(fields, full, '\t');
        std::getline(fields, half, '\t');
        const UString source = unitsOf(input);
        ++rows;
        for (const bool toFull : {true, false}) {
            const UString expected = unitsOf(toFull ? full : half);
            const UString actual = toFull ? mapping.toFullWidth(source) : mapping.toHalfWidth(source);
            if (actual == expected)
                continue;
            if (knownWineDifference(source, toFull)) {
                ++passedOver;
                continue;
            }
            if (++mismatches <= 10)
                ADD_FAILURE() << (toFull ? "full width of " : "half width of ") << input;
        }
    }
    EXPECT_GT(rows, 65000);
    EXPECT_EQ(mismatches, 0);
    // On Windows itself these agree with the table; under wine all fourteen differ.
    EXPECT_EQ(passedOver, runningUnderWine() ? 14 : 0);
}

// Texts made of the characters whose mapping depends on their neighbours (sound marks after letters that take
// them, and after those that do not) besides plain ones, so that joins and splits meet in every order.
TEST(SystemWidthMapping, PortableMappingGivesTheSameForMixedTexts) {
    const std::u16string_view alphabet =
        u"ｶﾊｳｦﾜｱﾝﾞﾟ\u3099\u309A\u309B\u309Cヰヱヽゝかガパヴワ\u30F7ABzｚ9\\\uFF3C ~\u3000\U00020BB7"
        u"\U0001D400\u00A5\uFFE5\u2018\u201D";
    std::mt19937 random(20230210);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int round = 0; round < 3000; ++round) {
        UString text;
        for (int n = length(random); n > 0; --n) {
            std::size_t at = pick(random);
            // A surrogate is taken with its partner, as the alphabet holds them.
            if (alphabet[at] >= 0xDC00 && alphabet[at] <= 0xDFFF)
                --at;
            text.push_back(alphabet[at]);
            if (alphabet[at] >= 0xD800 && alphabet[at] <= 0xDBFF)
                text.push_back(alphabet[at + 1]);
        }
        ASSERT_EQ(mapping.toFullWidth(text), portableWidthMapping().toFullWidth(text)) << toUtf8(text);
        ASSERT_EQ(mapping.toHalfWidth(text), portableWidthMapping().toHalfWidth(text)) << toUtf8(text);
    }
}

} // namespace
} // namespace qv::platform::win

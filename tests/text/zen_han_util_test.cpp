// The edge cases of the width conversions, one row per case, for the eight class-restricted operations and for
// toZen/toHan over the portable mapping.
#include "text/zen_han_util.h"

#include "tests/text/hex_units.h"
#include "text/portable_width_mapping.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Operation = void (*)(UString&);

void toZenPortable(UString& text) {
    toZen(text, portableWidthMapping());
}
void toHanPortable(UString& text) {
    toHan(text, portableWidthMapping());
}

struct Case {
    const char* name;
    Operation operation;
    UString input;
    UString expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

const Case kCases[] = {
    // hanKanaToZen: the voiced forms come before their base letters, so a sound mark joins the letter before it.
    {"HanKanaVoiced", hanKanaToZen, u"ｶﾞ", u"ガ"},
    {"HanKanaSemiVoiced", hanKanaToZen, u"ﾊﾟ", u"パ"},
    {"HanKanaVu", hanKanaToZen, u"ｳﾞ", u"ヴ"},
    {"HanKanaVoicedRun", hanKanaToZen, u"ｶﾞｷﾞﾀﾞﾎﾟ", u"ガギダポ"},
    {"HanKanaLoneMarksStay", hanKanaToZen, u"ﾞﾟ", u"ﾞﾟ"},
    {"HanKanaMarkAtStartStays", hanKanaToZen, u"ﾞｱ", u"ﾞア"},
    {"HanKanaMarkAfterLetterWithoutVoicedForm", hanKanaToZen, u"ｱﾞﾏﾟ", u"アﾞマﾟ"},
    {"HanKanaSemiVoicedMarkAfterKa", hanKanaToZen, u"ｶﾟ", u"カﾟ"},
    {"HanKanaSecondMarkStays", hanKanaToZen, u"ｶﾞﾞ", u"ガﾞ"},
    {"HanKanaMarkAfterFullWidthLetterStays", hanKanaToZen, u"カﾞ", u"カﾞ"},
    {"HanKanaWholeRange", hanKanaToZen, u"ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ｢｣",
     u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
     u"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン「」"},
    {"HanKanaPunctuationOutsideTableStays", hanKanaToZen, u"｡､･", u"｡､･"},
    {"HanKanaOnlyKana", hanKanaToZen, u"ｶﾞ1A!ｱ ", u"ガ1A!ア "},

    // zenKanaToHan: a voiced letter becomes two units; letters without a table entry stay.
    {"ZenKanaVoiced", zenKanaToHan, u"ガ", u"ｶﾞ"},
    {"ZenKanaSemiVoiced", zenKanaToHan, u"パポ", u"ﾊﾟﾎﾟ"},
    {"ZenKanaVu", zenKanaToHan, u"ヴ", u"ｳﾞ"},
    {"ZenKanaLongVowel", zenKanaToHan, u"ー", u"ｰ"},
    {"ZenKanaBrackets", zenKanaToHan, u"「」", u"｢｣"},
    {"ZenKanaHiraganaStays", zenKanaToHan, u"がかぱ", u"がかぱ"},
    {"ZenKanaSmallKaKeStay", zenKanaToHan, u"ヵヶ", u"ヵヶ"},
    {"ZenKanaOthersOutsideTableStay", zenKanaToHan, u"ヮヰヱヷ・、。", u"ヮヰヱヷ・、。"},
    {"ZenKanaWord", zenKanaToHan, u"データベース", u"ﾃﾞｰﾀﾍﾞｰｽ"},
    {"ZenKanaOnlyKana", zenKanaToHan, u"カ１Ａ！", u"ｶ１Ａ！"},

    // zenKigoToHan: the quotes, the ideographic space and the yen sign pair with ASCII characters; the
    // full-width forms of those ASCII characters are not in the table.
    {"ZenKigoIdeographicSpace", zenKigoToHan, u"a\u3000b", u"a b"},
    {"ZenKigoYen", zenKigoToHan, u"\uFFE5", u"\\"},
    {"ZenKigoRightDoubleQuote", zenKigoToHan, u"\u201D", u"\""},
    {"ZenKigoRightSingleQuote", zenKigoToHan, u"\u2019", u"'"},
    {"ZenKigoLeftSingleQuote", zenKigoToHan, u"\u2018", u"`"},
    {"ZenKigoFullWidthFormsOutsideTableStay", zenKigoToHan, u"\uFF02\uFF07\uFF3C\uFF40", u"\uFF02\uFF07\uFF3C\uFF40"},
    {"ZenKigoLeftDoubleQuoteStays", zenKigoToHan, u"\u201C", u"\u201C"},
    {"ZenKigoWholeTable", zenKigoToHan, u"！”＃＄％＆’\u3000（）＊＋，－．／：；＜＝＞？＠［］＾＿‘｛｝｜～￥",
     u"!\"#$%&' ()*+,-./:;<=>?@[]^_`{}|~\\"},
    {"ZenKigoOnlySymbols", zenKigoToHan, u"１Ａ！ア", u"１Ａ!ア"},

    // hanKigoToZen.
    {"HanKigoBlanks", hanKigoToZen, u" a  b ", u"\u3000a\u3000\u3000b\u3000"},
    {"HanKigoBackslash", hanKigoToZen, u"C:\\dir\\", u"C：￥dir￥"},
    {"HanKigoQuotes", hanKigoToZen, u"\"'`", u"\u201D\u2019\u2018"},
    {"HanKigoLeavesDigitsAndLetters", hanKigoToZen, u"1a!Zｱ", u"1a！Zｱ"},
    {"HanKigoWholeTable", hanKigoToZen, u"!\"#$%&' ()*+,-./:;<=>?@[]^_`{}|~\\",
     u"！”＃＄％＆’\u3000（）＊＋，－．／：；＜＝＞？＠［］＾＿‘｛｝｜～￥"},

    // Letters keep their case both ways.
    {"ZenAlphaKeepsCase", zenAlphaToHan, u"Ａａ", u"Aa"},
    {"ZenAlphaWholeTable", zenAlphaToHan,
     u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
     u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ",
     u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
    {"ZenAlphaOnlyLetters", zenAlphaToHan, u"１Ａ！ア", u"１A！ア"},
    {"HanAlphaKeepsCase", hanAlphaToZen, u"Aa", u"Ａａ"},
    {"HanAlphaOnlyLetters", hanAlphaToZen, u"1A!ｱ", u"1Ａ!ｱ"},

    // Digits.
    {"ZenSujiAllDigits", zenSujiToHan, u"０１２３４５６７８９", u"0123456789"},
    {"ZenSujiOnlyDigits", zenSujiToHan, u"１２Ａ！ア", u"12Ａ！ア"},
    {"HanSujiAllDigits", hanSujiToZen, u"0123456789", u"０１２３４５６７８９"},
    {"HanSujiOnlyDigits", hanSujiToZen, u"12A!ｱ", u"１２A!ｱ"},

    // Every operation leaves an empty text empty.
    {"EmptyHanKanaToZen", hanKanaToZen, u"", u""},
    {"EmptyHanSujiToZen", hanSujiToZen, u"", u""},
    {"EmptyHanAlphaToZen", hanAlphaToZen, u"", u""},
    {"EmptyHanKigoToZen", hanKigoToZen, u"", u""},
    {"EmptyZenKanaToHan", zenKanaToHan, u"", u""},
    {"EmptyZenSujiToHan", zenSujiToHan, u"", u""},
    {"EmptyZenAlphaToHan", zenAlphaToHan, u"", u""},
    {"EmptyZenKigoToHan", zenKigoToHan, u"", u""},
    {"EmptyToZen", toZenPortable, u"", u""},
    {"EmptyToHan", toHanPortable, u"", u""},

    // The whole-text operations with the portable mapping: every class at once, sound marks join only in toZen.
    {"ToZenMixed", toZenPortable, u"ABC 123!ｶﾞﾊﾟｱ", u"ＡＢＣ\u3000１２３！ガパア"},
    {"ToZenBackslashStays", toZenPortable, u"\\", u"\\"},
    {"ToZenLoneMarkBecomesCombining", toZenPortable, u"ﾞ", u"\u3099"},
    {"ToZenMarkAfterFullWidthKaStaysApart", toZenPortable, u"カﾞ", u"カ\u3099"},
    {"ToZenMarkJoinsWi", toZenPortable, u"ヰﾞ", u"ヸ"},
    {"ToZenMarkAtEnd", toZenPortable, u"ｶ", u"カ"},
    {"ToHanMixed", toHanPortable, u"ＡＢＣ\u3000１２３！ガパア", u"ABC 123!ｶﾞﾊﾟｱ"},
    {"ToHanQuotes", toHanPortable, u"\u201C\u201D\u2018\u2019", u"\"\"''"},
    {"ToHanFullWidthBackslashStays", toHanPortable, u"\uFF3C", u"\uFF3C"},
    {"ToHanHiraganaStays", toHanPortable, u"が", u"が"},
    {"ToHanSplitsWithoutHalfWidthBase", toHanPortable, u"ヸヾ", u"ヰﾞヽﾞ"},
    {"ToHanCombiningMarksAfterKana", toHanPortable, u"カ\u3099", u"ｶﾞ"},
    // Surrogates: toZen maps a few supplementary characters (one level only, so 𝐀 gives A, not Ａ); a lone
    // surrogate stays in both directions, and toHan never touches the supplementary planes.
    {"ToZenMathematicalBoldA", toZenPortable, u"\U0001D400", u"A"},
    {"ToZenLoneSurrogatesStay", toZenPortable, UString{0xD835, u'a', 0xDC00}, UString{0xD835, u'ａ', 0xDC00}},
    {"ToZenHighSurrogateAtEnd", toZenPortable, u"a\xD835", u"ａ\xD835"},
    {"ToHanSupplementaryStays", toHanPortable, u"\U0001D400\U0002F800", u"\U0001D400\U0002F800"},
};

class ZenHanEdgeCase : public testing::TestWithParam<Case> {};

TEST_P(ZenHanEdgeCase, Converts) {
    const Case& c = GetParam();
    UString text = c.input;
    c.operation(text);
    EXPECT_EQ(text, c.expected) << "input " << test::hexUnits(c.input) << ": got " << test::hexUnits(text)
                                << ", expected " << test::hexUnits(c.expected);
}

INSTANTIATE_TEST_SUITE_P(WidthConversions, ZenHanEdgeCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv

// The class-restricted operations make one pass over the text; their meaning is one replace-all pass per
// table entry, in table order. This compares the two on random texts built from the tables' characters and
// others, so that a change to the tables or to the one-pass matcher that breaks the equivalence shows here.
#include "text/zen_han_util.h"

#include "tests/text/hex_units.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

namespace qv {
namespace {

using Table = std::span<const std::u16string_view>;

// The meaning, written out: for each entry in table order, replace every non-overlapping occurrence,
// searching left to right and going on behind each match.
void replaceEntryByEntry(UString& text, Table from, Table to) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        std::size_t found = text.find(from[i]);
        if (found == UString::npos)
            continue;
        UString out;
        std::size_t pos = 0;
        for (; found != UString::npos; found = text.find(from[i], pos)) {
            out.append(text, pos, found - pos);
            out.append(to[i]);
            pos = found + from[i].size();
        }
        out.append(text, pos);
        text = std::move(out);
    }
}

struct Operation {
    const char* name;
    void (*convert)(UString&);
    Table from;
    Table to;
};

const Operation kOperations[] = {
    {"hanKanaToZen", hanKanaToZen, hanKana, zenKana},     {"hanSujiToZen", hanSujiToZen, hanSuji, zenSuji},
    {"hanAlphaToZen", hanAlphaToZen, hanAlpha, zenAlpha}, {"hanKigoToZen", hanKigoToZen, hanKigo, zenKigo},
    {"zenKanaToHan", zenKanaToHan, zenKana, hanKana},     {"zenSujiToHan", zenSujiToHan, zenSuji, hanSuji},
    {"zenAlphaToHan", zenAlphaToHan, zenAlpha, hanAlpha}, {"zenKigoToHan", zenKigoToHan, zenKigo, hanKigo},
};

// Pieces a random text is made of: every entry of every table (so the voiced pairs occur whole), every unit of
// them on its own (so sound marks also turn up alone, doubled, or after letters without a voiced form), and
// characters next to the tables that must stay: hiragana, the katakana without half-width forms, the
// full-width forms the symbol tables leave out, combining and spacing sound marks, other punctuation, a kanji,
// controls, a surrogate pair and lone surrogates.
std::vector<UString> pieces() {
    std::vector<UString> out;
    for (const Operation& op : kOperations) {
        for (const auto entry : op.from) {
            out.emplace_back(entry);
            for (const char16_t c : entry)
                out.emplace_back(1, c);
        }
    }
    for (const char16_t* other :
         {u"が",     u"ぱ",     u"か",         u"ヵ",     u"ヶ",     u"ヮ",     u"ヰ",     u"ヱ",     u"ヷ",
          u"ヽ",     u"・",     u"、",         u"。",     u"\uFF02", u"\uFF07", u"\uFF3C", u"\uFF40", u"\u201C",
          u"\u3099", u"\u309A", u"\u309B",     u"\u309C", u"\uFF61", u"\uFF64", u"\uFF65", u"\u00A5", u"漢",
          u"\t",     u"\r\n",   u"\U0001D400", u"\xD835", u"\xDC00", u"é"})
        out.emplace_back(other);
    return out;
}

TEST(ZenHanOnePass, GivesWhatOneReplaceAllPassPerEntryGives) {
    const std::vector<UString> parts = pieces();
    const int kTexts = 10000;
    const unsigned seed = 20230210;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, parts.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);

    int changed = 0;
    for (int n = 0; n < kTexts; ++n) {
        UString text;
        for (int k = length(random); k > 0; --k)
            text += parts[pick(random)];
        for (const Operation& op : kOperations) {
            UString onePass = text;
            op.convert(onePass);
            UString reference = text;
            replaceEntryByEntry(reference, op.from, op.to);
            ASSERT_TRUE(onePass == reference)
                << op.name << " on text " << n << " (seed " << seed << "): " << test::hexUnits(text) << " gives "
                << test::hexUnits(onePass) << ", one pass per entry gives " << test::hexUnits(reference);
            changed += onePass != text;
        }
    }
    // The texts must exercise the tables, not slip past them.
    EXPECT_GT(changed, 8 * kTexts / 2);
}

TEST(ZenHanOnePass, ConvertsEveryEntryOnItsOwnAndAllInARow) {
    for (const Operation& op : kOperations) {
        UString all;
        UString allExpected;
        for (std::size_t i = 0; i < op.from.size(); ++i) {
            UString text(op.from[i]);
            op.convert(text);
            EXPECT_EQ(text, op.to[i]) << op.name << " entry " << i;
            all += op.from[i];
            allExpected += op.to[i];
        }
        op.convert(all);
        EXPECT_EQ(all, allExpected) << op.name;
    }
}

} // namespace
} // namespace qv

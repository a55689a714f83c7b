// The shape of the translation tables, and where they agree with the system mapping.
#include "text/zen_han_util.h"

#include "tests/text/hex_units.h"
#include "text/portable_width_mapping.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

namespace qv {
namespace {

using Table = std::span<const std::u16string_view>;

void expectRange(Table table, std::size_t from, char16_t first, char16_t last) {
    ASSERT_LE(from + static_cast<std::size_t>(last - first) + 1, table.size());
    for (char16_t c = first; c <= last; ++c)
        EXPECT_EQ(table[from + (c - first)], std::u16string_view(&c, 1)) << "entry " << from + (c - first);
}

TEST(ZenHanTables, DigitsAndLettersRunInCodeOrder) {
    expectRange(zenSuji, 0, u'\uFF10', u'\uFF19');
    expectRange(hanSuji, 0, u'0', u'9');
    expectRange(zenAlpha, 0, u'\uFF21', u'\uFF3A');
    expectRange(zenAlpha, 26, u'\uFF41', u'\uFF5A');
    expectRange(hanAlpha, 0, u'A', u'Z');
    expectRange(hanAlpha, 26, u'a', u'z');
}

TEST(ZenHanTables, HanKanaHasTwentySixVoicedFormsThenTheHalfWidthRange) {
    for (std::size_t i = 0; i < 26; ++i) {
        ASSERT_EQ(hanKana[i].size(), 2u) << "entry " << i;
        EXPECT_EQ(hanKana[i][1], i < 21 ? u'\uFF9E' : u'\uFF9F') << "entry " << i;
    }
    expectRange(hanKana, 26, u'\uFF66', u'\uFF9D');
    EXPECT_EQ(hanKana[82], u"\uFF62");
    EXPECT_EQ(hanKana[83], u"\uFF63");
}

template <std::size_t N>
void expectPairDisjoint(const std::array<std::u16string_view, N>& zen, const std::array<std::u16string_view, N>& han) {
    // Single units on the full-width side, and no unit on both sides: no entry can undo or chain with another.
    std::set<char16_t> zenUnits;
    for (const auto entry : zen) {
        EXPECT_EQ(entry.size(), 1u) << test::hexUnits(entry);
        zenUnits.insert(entry.begin(), entry.end());
    }
    EXPECT_EQ(zenUnits.size(), N);
    for (const auto entry : han)
        for (const char16_t c : entry)
            EXPECT_EQ(zenUnits.count(c), 0u) << test::hexUnits(entry);
}

TEST(ZenHanTables, PairsShareNoCharacter) {
    expectPairDisjoint(zenSuji, hanSuji);
    expectPairDisjoint(zenAlpha, hanAlpha);
    expectPairDisjoint(zenKigo, hanKigo);
    expectPairDisjoint(zenKana, hanKana);
}

// An independent check of the hand-written tables: the system mapping pairs the same characters, except the
// symbols the tables deliberately pair with something other than their compatibility form (the typographic
// quotes and the yen sign for the backslash). U+3000 and the blank are a true pair, and the mapping agrees.
template <std::size_t N>
std::set<std::size_t> entriesOffTheSystemMapping(const std::array<std::u16string_view, N>& zen,
                                                 const std::array<std::u16string_view, N>& han) {
    std::set<std::size_t> off;
    for (std::size_t i = 0; i < N; ++i) {
        const WidthMapping& mapping = portableWidthMapping();
        if (mapping.toFullWidth(han[i]) != zen[i] || mapping.toHalfWidth(zen[i]) != han[i])
            off.insert(i);
    }
    return off;
}

TEST(ZenHanTables, AgreeWithTheSystemMappingExceptTheListedSymbols) {
    EXPECT_EQ(entriesOffTheSystemMapping(zenSuji, hanSuji), std::set<std::size_t>{});
    EXPECT_EQ(entriesOffTheSystemMapping(zenAlpha, hanAlpha), std::set<std::size_t>{});
    EXPECT_EQ(entriesOffTheSystemMapping(zenKana, hanKana), std::set<std::size_t>{});
    EXPECT_EQ(entriesOffTheSystemMapping(zenKigo, hanKigo), (std::set<std::size_t>{1, 6, 27, 32}));
}

} // namespace
} // namespace qv

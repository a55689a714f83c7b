#include "text/zen_han_util.h"

#include <algorithm>
#include <span>
#include <vector>

namespace qv {

// The tables are grouped as the katakana rows and symbol runs are, so a wrong entry stands out.
// clang-format off
constexpr std::array<std::u16string_view, 10> zenSuji = {
    u"０", u"１", u"２", u"３", u"４", u"５", u"６", u"７", u"８", u"９",
};
constexpr std::array<std::u16string_view, 10> hanSuji = {
    u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9",
};

constexpr std::array<std::u16string_view, 52> zenAlpha = {
    u"Ａ", u"Ｂ", u"Ｃ", u"Ｄ", u"Ｅ", u"Ｆ", u"Ｇ", u"Ｈ", u"Ｉ", u"Ｊ", u"Ｋ", u"Ｌ", u"Ｍ",
    u"Ｎ", u"Ｏ", u"Ｐ", u"Ｑ", u"Ｒ", u"Ｓ", u"Ｔ", u"Ｕ", u"Ｖ", u"Ｗ", u"Ｘ", u"Ｙ", u"Ｚ",
    u"ａ", u"ｂ", u"ｃ", u"ｄ", u"ｅ", u"ｆ", u"ｇ", u"ｈ", u"ｉ", u"ｊ", u"ｋ", u"ｌ", u"ｍ",
    u"ｎ", u"ｏ", u"ｐ", u"ｑ", u"ｒ", u"ｓ", u"ｔ", u"ｕ", u"ｖ", u"ｗ", u"ｘ", u"ｙ", u"ｚ",
};
constexpr std::array<std::u16string_view, 52> hanAlpha = {
    u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L", u"M",
    u"N", u"O", u"P", u"Q", u"R", u"S", u"T", u"U", u"V", u"W", u"X", u"Y", u"Z",
    u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l", u"m",
    u"n", u"o", u"p", u"q", u"r", u"s", u"t", u"u", u"v", u"w", u"x", u"y", u"z",
};

// Escapes, because several of these look alike: the quotes (entries 1, 6, 27), the ideographic space (7) and
// the yen sign paired with the backslash (32) are not the compatibility forms of their half-width partners.
constexpr std::array<std::u16string_view, 33> zenKigo = {
    u"\uFF01", u"\u201D", u"\uFF03", u"\uFF04", u"\uFF05", u"\uFF06", u"\u2019", u"\u3000", u"\uFF08",
    u"\uFF09", u"\uFF0A", u"\uFF0B", u"\uFF0C", u"\uFF0D", u"\uFF0E", u"\uFF0F", u"\uFF1A", u"\uFF1B",
    u"\uFF1C", u"\uFF1D", u"\uFF1E", u"\uFF1F", u"\uFF20", u"\uFF3B", u"\uFF3D", u"\uFF3E", u"\uFF3F",
    u"\u2018", u"\uFF5B", u"\uFF5D", u"\uFF5C", u"\uFF5E", u"\uFFE5",
};
constexpr std::array<std::u16string_view, 33> hanKigo = {
    u"!", u"\"", u"#", u"$", u"%", u"&", u"'",  u" ", u"(", u")", u"*", u"+", u",", u"-", u".", u"/", u":",
    u";", u"<",  u"=", u">", u"?", u"@", u"[",  u"]", u"^", u"_", u"`", u"{", u"}", u"|", u"~", u"\\",
};

constexpr std::array<std::u16string_view, 84> zenKana = {
    u"ヴ",
    u"ガ", u"ギ", u"グ", u"ゲ", u"ゴ",
    u"ザ", u"ジ", u"ズ", u"ゼ", u"ゾ",
    u"ダ", u"ヂ", u"ヅ", u"デ", u"ド",
    u"バ", u"ビ", u"ブ", u"ベ", u"ボ",
    u"パ", u"ピ", u"プ", u"ペ", u"ポ",
    u"ヲ",
    u"ァ", u"ィ", u"ゥ", u"ェ", u"ォ",
    u"ャ", u"ュ", u"ョ",
    u"ッ",
    u"ー",
    u"ア", u"イ", u"ウ", u"エ", u"オ",
    u"カ", u"キ", u"ク", u"ケ", u"コ",
    u"サ", u"シ", u"ス", u"セ", u"ソ",
    u"タ", u"チ", u"ツ", u"テ", u"ト",
    u"ナ", u"ニ", u"ヌ", u"ネ", u"ノ",
    u"ハ", u"ヒ", u"フ", u"ヘ", u"ホ",
    u"マ", u"ミ", u"ム", u"メ", u"モ",
    u"ヤ", u"ユ", u"ヨ",
    u"ラ", u"リ", u"ル", u"レ", u"ロ",
    u"ワ",
    u"ン",
    u"「", u"」",
};
constexpr std::array<std::u16string_view, 84> hanKana = {
    u"ｳﾞ",
    u"ｶﾞ", u"ｷﾞ", u"ｸﾞ", u"ｹﾞ", u"ｺﾞ",
    u"ｻﾞ", u"ｼﾞ", u"ｽﾞ", u"ｾﾞ", u"ｿﾞ",
    u"ﾀﾞ", u"ﾁﾞ", u"ﾂﾞ", u"ﾃﾞ", u"ﾄﾞ",
    u"ﾊﾞ", u"ﾋﾞ", u"ﾌﾞ", u"ﾍﾞ", u"ﾎﾞ",
    u"ﾊﾟ", u"ﾋﾟ", u"ﾌﾟ", u"ﾍﾟ", u"ﾎﾟ",
    u"ｦ",
    u"ｧ", u"ｨ", u"ｩ", u"ｪ", u"ｫ",
    u"ｬ", u"ｭ", u"ｮ",
    u"ｯ",
    u"ｰ",
    u"ｱ", u"ｲ", u"ｳ", u"ｴ", u"ｵ",
    u"ｶ", u"ｷ", u"ｸ", u"ｹ", u"ｺ",
    u"ｻ", u"ｼ", u"ｽ", u"ｾ", u"ｿ",
    u"ﾀ", u"ﾁ", u"ﾂ", u"ﾃ", u"ﾄ",
    u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ",
    u"ﾊ", u"ﾋ", u"ﾌ", u"ﾍ", u"ﾎ",
    u"ﾏ", u"ﾐ", u"ﾑ", u"ﾒ", u"ﾓ",
    u"ﾔ", u"ﾕ", u"ﾖ",
    u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ",
    u"ﾜ",
    u"ﾝ",
    u"｢", u"｣",
};
// clang-format on

namespace {

// One left-to-right pass that, at each position, replaces the longest source entry found there. The original
// makes one replace-all pass per entry in table order; for these tables both give the same text, because the
// only entries that share a prefix are hanKana's voiced forms and their base letters (the longer ones come
// first in the table), and no target contains a source character, so no replacement can feed another.
// tests/text/zen_han_one_pass_test.cpp checks the equivalence on random texts.
class TableReplacer {
public:
    TableReplacer(std::span<const std::u16string_view> from, std::span<const std::u16string_view> to) {
        for (std::size_t i = 0; i < from.size(); ++i)
            entries_.push_back({from[i], to[i]});
        // Grouped by first unit, longest first within a group.
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.from[0] != b.from[0] ? a.from[0] < b.from[0] : a.from.size() > b.from.size();
        });
        lowest_ = entries_.front().from[0];
        highest_ = entries_.back().from[0];
    }

    void apply(UString& text) const {
        UString out;
        out.reserve(text.size() + text.size() / 2);
        const std::u16string_view rest(text);
        for (std::size_t i = 0; i < rest.size();) {
            if (const Entry* entry = match(rest.substr(i))) {
                out += entry->to;
                i += entry->from.size();
            } else {
                out.push_back(rest[i++]);
            }
        }
        text = std::move(out);
    }

private:
    struct Entry {
        std::u16string_view from;
        std::u16string_view to;
    };

    const Entry* match(std::u16string_view rest) const {
        const char16_t first = rest[0];
        if (first < lowest_ || first > highest_)
            return nullptr;
        auto it = std::lower_bound(entries_.begin(), entries_.end(), first,
                                   [](const Entry& e, char16_t c) { return e.from[0] < c; });
        for (; it != entries_.end() && it->from[0] == first; ++it)
            if (rest.starts_with(it->from))
                return &*it;
        return nullptr;
    }

    std::vector<Entry> entries_;
    char16_t lowest_ = 0;
    char16_t highest_ = 0;
};

} // namespace

void hanKanaToZen(UString& text) {
    static const TableReplacer replacer(hanKana, zenKana);
    replacer.apply(text);
}

void hanSujiToZen(UString& text) {
    static const TableReplacer replacer(hanSuji, zenSuji);
    replacer.apply(text);
}

void hanAlphaToZen(UString& text) {
    static const TableReplacer replacer(hanAlpha, zenAlpha);
    replacer.apply(text);
}

void hanKigoToZen(UString& text) {
    static const TableReplacer replacer(hanKigo, zenKigo);
    replacer.apply(text);
}

void zenKanaToHan(UString& text) {
    static const TableReplacer replacer(zenKana, hanKana);
    replacer.apply(text);
}

void zenSujiToHan(UString& text) {
    static const TableReplacer replacer(zenSuji, hanSuji);
    replacer.apply(text);
}

void zenAlphaToHan(UString& text) {
    static const TableReplacer replacer(zenAlpha, hanAlpha);
    replacer.apply(text);
}

void zenKigoToHan(UString& text) {
    static const TableReplacer replacer(zenKigo, hanKigo);
    replacer.apply(text);
}

void toZen(UString& text, const WidthMapping& mapping) {
    text = mapping.toFullWidth(text);
}

void toHan(UString& text, const WidthMapping& mapping) {
    text = mapping.toHalfWidth(text);
}

} // namespace qv

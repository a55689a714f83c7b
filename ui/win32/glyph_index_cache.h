#pragma once
// Drawing a cell's text from its characters makes GDI look up the glyph of every character (and, where the font
// lacks one, a linked font's) on every paint; a grid shows the same texts frame after frame. The cache keeps the
// glyph indices of texts in the font the grid paints with, so that drawing one only places its glyphs; the grid
// window looks them up ahead of need while the program waits for input. It is bounded by the memory its texts
// and glyphs take and forgets the ones used longest ago.
#include "ui/win32/windows_api.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::win32 {

class GlyphIndexCache {
public:
    // About 30,000 texts of ten characters: the page above, the page below and a few columns either side of a
    // full-screen view several times over.
    static constexpr std::size_t kDefaultBudget = std::size_t{4} << 20;

    explicit GlyphIndexCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    // Texts are looked up in the font selected into dc; another font than the last drops every text kept.
    void useFont(HDC dc);
    // The glyph indices of the line when it is kept and can be drawn from them; nothing when it is not kept or
    // is drawn from its characters (a glyph the font lacks comes from a linked font, a script needs shaping).
    const std::vector<WORD>* glyphs(std::u16string_view line);
    // Looks the line's glyphs up in the font selected into dc (the one given to useFont) and keeps them, unless
    // the line is kept already; false when nothing was looked up.
    bool prepare(HDC dc, std::u16string_view line);
    bool contains(std::u16string_view line) const { return entries_.find(line) != entries_.end(); }

    std::size_t size() const { return entries_.size(); }
    std::size_t budget() const { return budget_; }
    // What the kept texts and glyphs take in memory, roughly.
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
    };
    struct Entry {
        // Empty for a line drawn from its characters.
        std::vector<WORD> glyphs;
        std::list<const std::u16string*>::iterator used;
        std::size_t bytes = 0;
    };

    std::size_t budget_;
    LOGFONTW font_{};
    bool hasFont_ = false;
    std::unordered_map<std::u16string, Entry, Hash, std::equal_to<>> entries_;
    // Most recently used first.
    std::list<const std::u16string*> used_;
    std::size_t bytes_ = 0;
};

} // namespace qv::win32

#include "ui/win32/glyph_index_cache.h"

#include <usp10.h>

#include <cstring>

namespace qv::win32 {

namespace {

// A node of the map and of the list, and the vector's and string's own bookkeeping.
constexpr std::size_t kEntryOverhead = 128;

// Text GDI draws from its characters differently than from the font's own glyph indices: a character outside the
// basic plane (two code units, one glyph), control characters, and scripts whose glyphs depend on their
// neighbours, which GDI shapes when it gets the characters.
bool drawnFromCharacters(std::u16string_view line) {
    for (const char16_t c : line) {
        if (c < u' ' || (c >= 0xD800 && c <= 0xDFFF))
            return true;
    }
    return ScriptIsComplex(reinterpret_cast<const WCHAR*>(line.data()), static_cast<int>(line.size()), SIC_COMPLEX) ==
           S_OK;
}

} // namespace

void GlyphIndexCache::useFont(HDC dc) {
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
    if (hasFont_ && std::memcmp(&font, &font_, sizeof(font)) == 0)
        return;
    clear();
    font_ = font;
    hasFont_ = true;
}

const std::vector<WORD>* GlyphIndexCache::glyphs(std::u16string_view line) {
    const auto it = entries_.find(line);
    if (it == entries_.end())
        return nullptr;
    used_.splice(used_.begin(), used_, it->second.used);
    return it->second.glyphs.empty() ? nullptr : &it->second.glyphs;
}

bool GlyphIndexCache::prepare(HDC dc, std::u16string_view line) {
    if (line.empty() || contains(line))
        return false;
    std::vector<WORD> glyphs;
    if (!drawnFromCharacters(line)) {
        glyphs.resize(line.size());
        const DWORD found = GetGlyphIndicesW(dc, reinterpret_cast<const WCHAR*>(line.data()),
                                             static_cast<int>(line.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        // A glyph the font lacks is drawn from a linked font only when GDI gets the character.
        if (found == GDI_ERROR) {
            glyphs.clear();
        } else {
            for (const WORD g : glyphs) {
                if (g == 0xFFFF) {
                    glyphs.clear();
                    break;
                }
            }
        }
    }
    const auto [it, inserted] = entries_.emplace(std::u16string(line), Entry{});
    Entry& entry = it->second;
    entry.glyphs = std::move(glyphs);
    entry.bytes = kEntryOverhead + line.size() * sizeof(char16_t) + entry.glyphs.size() * sizeof(WORD);
    used_.push_front(&it->first);
    entry.used = used_.begin();
    bytes_ += entry.bytes;
    while (bytes_ > budget_ && used_.size() > 1) {
        const auto oldest = entries_.find(*used_.back());
        bytes_ -= oldest->second.bytes;
        used_.pop_back();
        entries_.erase(oldest);
    }
    return true;
}

void GlyphIndexCache::clear() {
    entries_.clear();
    used_.clear();
    bytes_ = 0;
}

} // namespace qv::win32

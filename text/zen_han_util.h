#pragma once
// zenHanUtil: converts texts between full-width (zen) and half-width (han) characters, either through the
// system's width mapping (toZen, toHan) or restricted to one character class through a pair of tables.
#include "base/ustring.h"
#include "text/width_mapping.h"

#include <array>
#include <string_view>

namespace qv {

// Entry i of a full-width table corresponds to entry i of its half-width table. The order decides the result
// (the two-unit voiced forms of hanKana come before the base letters).
extern const std::array<std::u16string_view, 10> zenSuji;
extern const std::array<std::u16string_view, 10> hanSuji;
extern const std::array<std::u16string_view, 52> zenAlpha;
extern const std::array<std::u16string_view, 52> hanAlpha;
extern const std::array<std::u16string_view, 33> zenKigo;
extern const std::array<std::u16string_view, 33> hanKigo;
extern const std::array<std::u16string_view, 84> zenKana;
extern const std::array<std::u16string_view, 84> hanKana;

// The class-restricted operations replace the entries of one table by those of the other and leave every
// other character alone. They give what one replace-all pass per table entry, in table order, gives, but make
// a single pass over the text; they do not process pending events (the caller does, once per cell).
void hanKanaToZen(UString& text);
void hanSujiToZen(UString& text);
void hanAlphaToZen(UString& text);
void hanKigoToZen(UString& text);
void zenKanaToHan(UString& text);
void zenSujiToHan(UString& text);
void zenAlphaToHan(UString& text);
void zenKigoToHan(UString& text);

// The whole-text operations: the system's mapping (LCMAP_FULLWIDTH / LCMAP_HALFWIDTH on Windows, the portable
// table elsewhere). The text may get shorter or longer.
void toZen(UString& text, const WidthMapping& mapping);
void toHan(UString& text, const WidthMapping& mapping);

} // namespace qv

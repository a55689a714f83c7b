#include "ui/win32/fonts.h"

#include <initializer_list>

namespace qv::win32 {

namespace {

constexpr wchar_t kTahoma[] = L"Tahoma";
constexpr wchar_t kGothic[] = L"ＭＳ ゴシック";

// A negative height asks for the character height in pixels, the way the designs give them.
HFONT pixelFont(const wchar_t* face, int pixels, DpiScale scale, BYTE charset = DEFAULT_CHARSET,
                int weight = FW_NORMAL) {
    return CreateFontW(-scale.px(pixels), 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

} // namespace

FontSet::FontSet(DpiScale scale)
    : scale_(scale), window_(pixelFont(kTahoma, 11, scale)), toleranceLabel_(pixelFont(kTahoma, 13, scale)),
      // Where the Gothic face is missing, the Shift-JIS character set still leads the font mapper to a
      // Japanese face.
      grid_(pixelFont(kGothic, 13, scale, SHIFTJIS_CHARSET)),
      candidateList_(pixelFont(kGothic, 15, scale, SHIFTJIS_CHARSET)),
      replaceEdits_(pixelFont(kTahoma, 12, scale, DEFAULT_CHARSET, FW_BOLD)) {}

FontSet::~FontSet() {
    for (HFONT font : {window_, toleranceLabel_, grid_, candidateList_, replaceEdits_})
        DeleteObject(font);
}

} // namespace qv::win32

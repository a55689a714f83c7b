#pragma once
// The layout is designed at 96 dots per inch; a monitor with another setting gets every figure scaled.
#include "ui/win32/windows_api.h"

namespace qv::win32 {

class DpiScale {
public:
    static constexpr int kDesignDpi = 96;

    explicit DpiScale(int dpi = kDesignDpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
    static DpiScale of(HWND window);

    int dpi() const { return dpi_; }
    int px(int designed) const { return MulDiv(designed, dpi_, kDesignDpi); }
    int designed(int pixels) const { return MulDiv(pixels, kDesignDpi, dpi_); }
    RECT px(const RECT& designed) const {
        return {px(designed.left), px(designed.top), px(designed.right), px(designed.bottom)};
    }

private:
    int dpi_;
};

} // namespace qv::win32

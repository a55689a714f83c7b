#pragma once
#include <array>

namespace qv {

// A drawing point: x, y, z at indexes 0, 1, 2, in drawing units.
using Point = std::array<double, 3>;

// An inclusive rectangle of grid cells.
struct GridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

} // namespace qv

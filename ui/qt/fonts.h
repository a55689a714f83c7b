#pragma once
// The fonts the window was designed with, and what stands in for them where they are not installed.
#include <QFont>

namespace qv::qt {

// Maps the Windows font names of the design to installed look-alikes; call once before any window exists.
void installFontSubstitutes();

QFont windowFont();         // Tahoma, 11 pixels
QFont toleranceLabelFont(); // Tahoma, 13 pixels
QFont gridFont();           // the Gothic Japanese font of the grid, 13 pixels

} // namespace qv::qt

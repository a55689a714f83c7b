#pragma once
// Shaping a cell's text (finding its glyphs and where they go) costs far more than drawing it, and a grid shows
// the same texts frame after frame. The cache keeps each painted cell's shaped text until the cell's text, the
// font or the cell's size changes, and forgets the cells that were not painted lately.
#include "base/ustring.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>
#include <unordered_map>

class QPainter;

namespace qv::qt {

struct ShapedText {
    // The glyphs whose ink can reach into the cell, placed with the pen's start at the origin on the baseline.
    QList<QGlyphRun> runs;
    // All of the ink stays inside the cell, so the text needs no clip.
    bool insideCell = false;
};

class ShapedTextCache {
public:
    // Starts a frame painted with the painter's font and direction; any other than the last frame's drops every
    // shaped text.
    void beginFrame(const QPainter& painter);
    // The text of cell (col, row), shaped for that cell with its pen starting at `origin`; none while the cell
    // shows the text for the first time. Scrolling by pages shows each text once only, and drawing such a text
    // costs less than shaping it for keeps.
    const ShapedText* shaped(int col, int row, const UString& text, const QRect& cell, QPoint origin);
    // Forgets the cells this frame did not paint once they outnumber the ones it did.
    void endFrame();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        UString text;
        QSize cellSize;
        QPoint offset; // of the pen's start from the cell's top left corner
        std::optional<ShapedText> shaped;
        std::uint64_t frame = 0;
    };

    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LayoutDirectionAuto;
    std::uint64_t frame_ = 0;
    std::size_t paintedThisFrame_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

} // namespace qv::qt

#include "ui/qt/shaped_text_cache.h"

#include "ui/qt/qt_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace qv::qt {

namespace {

// Antialiasing lets a glyph's ink spill past its metric box; a glyph this close to the cell's edge is kept
// and clipped as if it touched it.
constexpr qreal kInkSlack = 2;

std::uint64_t cellKey(int col, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) | static_cast<std::uint32_t>(row);
}

// Lays the text out on one unbroken line, as drawing a text at a point does, with the baseline at y = 0.
QList<QGlyphRun> layOut(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid())
        return runs;
    // The layout hangs the line from its top; the painter puts the baseline where drawing at a point would.
    const QPointF baseline(0, line.y() + line.ascent());
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

// Keeps the glyphs whose ink can reach into `visible` (in the text's own coordinates) and tells whether all of
// their ink lies inside it.
ShapedText cutToCell(const QList<QGlyphRun>& runs, const QRectF& visible) {
    ShapedText result;
    result.insideCell = true;
    const QRectF reach = visible.adjusted(-kInkSlack, -kInkSlack, kInkSlack, kInkSlack);
    const QRectF safe = visible.adjusted(kInkSlack, kInkSlack, -kInkSlack, -kInkSlack);
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF ink = font.boundingRect(glyphs[i]).translated(positions[i]);
            if (!ink.isEmpty() && !reach.intersects(ink))
                continue;
            if (!safe.contains(ink))
                result.insideCell = false;
            keptGlyphs.append(glyphs[i]);
            keptPositions.append(positions[i]);
        }
        if (keptGlyphs.isEmpty())
            continue;
        QGlyphRun kept = run;
        kept.setGlyphIndexes(keptGlyphs);
        kept.setPositions(keptPositions);
        result.runs.append(kept);
    }
    return result;
}

} // namespace

void ShapedTextCache::beginFrame(const QPainter& painter) {
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (painter.font() != font_ || dpi != dpi_ || painter.layoutDirection() != direction_) {
        entries_.clear();
        font_ = painter.font();
        dpi_ = dpi;
        direction_ = painter.layoutDirection();
    }
    ++frame_;
    paintedThisFrame_ = 0;
}

const ShapedText* ShapedTextCache::shaped(int col, int row, const UString& text, const QRect& cell, QPoint origin) {
    Entry& entry = entries_[cellKey(col, row)];
    const QPoint offset = origin - cell.topLeft();
    if (entry.frame != frame_)
        ++paintedThisFrame_;
    const bool seenBefore = entry.frame != 0;
    entry.frame = frame_;
    if (!seenBefore || entry.text != text || entry.cellSize != cell.size() || entry.offset != offset) {
        entry.text = text;
        entry.cellSize = cell.size();
        entry.offset = offset;
        entry.shaped.reset();
        return nullptr;
    }
    if (!entry.shaped) {
        const QRectF visible(QPointF(-offset.x(), -offset.y()), QSizeF(cell.size()));
        entry.shaped = cutToCell(layOut(toQString(text), font_, direction_), visible);
    }
    return &*entry.shaped;
}

void ShapedTextCache::endFrame() {
    if (entries_.size() <= 2 * std::max<std::size_t>(paintedThisFrame_, 1))
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.frame == frame_)
            ++it;
        else
            it = entries_.erase(it);
    }
}

} // namespace qv::qt

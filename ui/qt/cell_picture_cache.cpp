#include "ui/qt/cell_picture_cache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv::qt {

namespace {

std::uint64_t cellKey(int col, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) | static_cast<std::uint32_t>(row);
}

bool wholePixels(qreal v) {
    return v == std::round(v);
}

// A picture painted on a 32-bit image and copied onto the target holds the very pixels painting on the target
// gives, as long as the target blends the same way and nothing scales or shifts it by part of a pixel.
bool copiesExactly(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && wholePixels(transform.dx()) && wholePixels(transform.dy()) &&
           painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

} // namespace

bool CellPictureCache::Entry::shows(const CellLook& look, std::size_t lookHash) const {
    const bool sameText = picture.isNull() ? textHash == lookHash : text == look.text;
    return seen && sameText && size == look.size && fixed == look.fixed && background == look.background &&
           pen == look.pen;
}

void CellPictureCache::beginFrame(const QPainter& painter) {
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (painter.font() != font_ || dpi != dpi_ || painter.layoutDirection() != direction_) {
        entries_.clear();
        font_ = painter.font();
        dpi_ = dpi;
        direction_ = painter.layoutDirection();
    }
    copyable_ = copiesExactly(painter);
    copied_ = 0;
}

const QImage* CellPictureCache::picture(int col, int row, const CellLook& look, const QRect& cell,
                                        const PaintCell& paint) {
    if (!copyable_)
        return nullptr;
    Entry& entry = entries_[cellKey(col, row)];
    const std::size_t textHash = std::hash<UString>()(look.text);
    if (!entry.shows(look, textHash)) {
        entry.seen = true;
        entry.textHash = textHash;
        entry.text.clear();
        entry.size = look.size;
        entry.fixed = look.fixed;
        entry.background = look.background;
        entry.pen = look.pen;
        entry.picture = QImage();
        return nullptr;
    }
    if (entry.picture.isNull()) {
        // Painted from the cell's present text, so even two texts of the same hash give the right picture.
        entry.text = look.text;
        entry.picture = QImage(cell.size(), QImage::Format_RGB32);
        // The font is sized for the target's resolution; so must it be for the picture.
        const int dotsPerMeter = qRound(dpi_ / 0.0254);
        entry.picture.setDotsPerMeterX(dotsPerMeter);
        entry.picture.setDotsPerMeterY(dotsPerMeter);
        QPainter painter(&entry.picture);
        painter.setFont(font_);
        painter.setLayoutDirection(direction_);
        painter.translate(-cell.topLeft());
        paint(painter, cell);
    }
    ++copied_;
    return &entry.picture;
}

void CellPictureCache::endFrame(std::size_t cellsPainted, std::size_t cellsInView,
                                const std::function<bool(int col, int row)>& inView) {
    mostlyCopied_ = 2 * copied_ > cellsPainted;
    if (entries_.size() <= 2 * std::max<std::size_t>(cellsInView, 1))
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const int col = static_cast<int>(it->first >> 32);
        const int row = static_cast<int>(it->first & 0xffffffffu);
        if (inView(col, row))
            ++it;
        else
            it = entries_.erase(it);
    }
}

} // namespace qv::qt

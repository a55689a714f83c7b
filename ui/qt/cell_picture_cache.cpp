#include "ui/qt/cell_picture_cache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv::qt {

namespace {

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

CellPictureCache::CellPictureCache(AheadPainter::Paint paint, std::function<void()> ready)
    : workerPaint_(paint), workerReady_(std::move(ready)) {}

// The painter's thread is stopped before the pictures it hands over go.
CellPictureCache::~CellPictureCache() {
    worker_.reset();
}

bool CellPictureCache::Entry::shows(const CellLook& look, std::size_t lookHash) const {
    const bool sameText = picture.isNull() ? textHash == lookHash : text == look.text;
    return seen && sameText && size == look.size && fixed == look.fixed && background == look.background &&
           pen == look.pen;
}

void CellPictureCache::beginFrame(const QPainter& painter) {
    endAhead();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (painter.font() != font_ || dpi != dpi_ || painter.layoutDirection() != direction_) {
        entries_.clear();
        clearAhead();
        font_ = painter.font();
        dpi_ = dpi;
        direction_ = painter.layoutDirection();
    }
    copyable_ = copiesExactly(painter);
    copied_ = 0;
    // A held key leaves no time between frames to take the pictures painted meanwhile.
    takeAhead();
}

const QImage* CellPictureCache::picture(int col, int row, const CellLook& look, const QRect& cell,
                                        const PaintCell& paint) {
    if (!copyable_)
        return nullptr;
    const std::uint64_t key = keyOf(col, row);
    Entry& entry = entries_[key];
    const std::size_t textHash = std::hash<UString>()(look.text);
    // A picture painted ahead stands in for the first sighting, as long as the cell still looks as it was
    // painted; one that no longer does is of no further use.
    if (const auto a = ahead_.find(key); a != ahead_.end()) {
        Ahead painted = std::move(a->second);
        aheadBytes_ -= static_cast<std::size_t>(painted.picture.sizeInBytes());
        ahead_.erase(a);
        if (painted.look.shows(look) && !(entry.shows(look, textHash) && !entry.picture.isNull())) {
            entry.seen = true;
            entry.textHash = textHash;
            entry.text = std::move(painted.look.text);
            entry.size = look.size;
            entry.fixed = look.fixed;
            entry.background = look.background;
            entry.pen = look.pen;
            entry.picture = std::move(painted.picture);
        }
    }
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
        entry.picture = paintPicture(cell, paint);
    }
    ++copied_;
    return &entry.picture;
}

QImage CellPictureCache::paintPicture(const QRect& cell, const PaintCell& paint) const {
    QImage picture(cell.size(), QImage::Format_RGB32);
    // The font is sized for the target's resolution; so must it be for the picture.
    const int dotsPerMeter = qRound(dpi_ / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&picture);
    painter.setFont(font_);
    painter.setLayoutDirection(direction_);
    painter.translate(-cell.topLeft());
    paint(painter, cell);
    return picture;
}

bool CellPictureCache::paintAhead(int col, int row, const CellLook& look, const PaintCell& paint) {
    if (!paintsAhead() || look.size.isEmpty())
        return false;
    const std::uint64_t key = keyOf(col, row);
    if (keptAlready(key, look))
        return false;
    const auto a = ahead_.find(key);
    const std::size_t bytes = static_cast<std::size_t>(look.size.width()) * look.size.height() * 4;
    const std::size_t replaced = a != ahead_.end() ? static_cast<std::size_t>(a->second.picture.sizeInBytes()) : 0;
    if (aheadBytes_ - replaced + bytes > kAheadBytes)
        return false;
    Ahead painted{{look.text, look.size, look.fixed, look.background, look.pen},
                  paintPicture(QRect(QPoint(0, 0), look.size), paint)};
    aheadBytes_ = aheadBytes_ - replaced + static_cast<std::size_t>(painted.picture.sizeInBytes());
    ahead_[key] = std::move(painted);
    return true;
}

void CellPictureCache::endAhead() {
    canvasPainter_.reset();
}

void CellPictureCache::keepAhead(const std::function<bool(int col, int row)>& keep) {
    for (auto it = ahead_.begin(); it != ahead_.end();) {
        if (keep(static_cast<int>(it->first >> 32), static_cast<int>(it->first & 0xffffffffu))) {
            ++it;
        } else {
            aheadBytes_ -= static_cast<std::size_t>(it->second.picture.sizeInBytes());
            retired_.push_back(std::move(it->second.picture));
            it = ahead_.erase(it);
        }
    }
    if (worker_)
        releaseRetired();
}

void CellPictureCache::clearAhead() {
    ++aheadEpoch_;
    // A first picture painted in another font proves nothing: the painter's thread starts again.
    if (workerState_ == WorkerState::Probing) {
        worker_.reset();
        workerState_ = WorkerState::Untried;
    }
    if (worker_)
        worker_->cancel();
    endAhead();
    canvas_ = QImage();
    ahead_.clear();
    aheadBytes_ = 0;
}

void CellPictureCache::endFrame(std::size_t cellsPainted, std::size_t cellsInView,
                                const std::function<bool(int col, int row)>& inView) {
    mostlyCopied_ = 2 * copied_ > cellsPainted;
    const std::size_t bound = 2 * std::max<std::size_t>(cellsInView, 1);
    if (entries_.size() <= bound)
        return;
    // The pictures of a page scrolled out of view are many; freeing them all would hold up this frame more than
    // painting it does, so they are freed when the program waits, unless that has not come for a while.
    if (retired_.size() > bound)
        releaseRetired();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const int col = static_cast<int>(it->first >> 32);
        const int row = static_cast<int>(it->first & 0xffffffffu);
        if (inView(col, row)) {
            ++it;
        } else {
            if (!it->second.picture.isNull())
                retired_.push_back(std::move(it->second.picture));
            it = entries_.erase(it);
        }
    }
    // The painter's thread frees them at once, and no frame waits for it.
    if (worker_)
        releaseRetired();
}

void CellPictureCache::releaseRetired() {
    if (worker_ && !retired_.empty())
        worker_->dispose(std::move(retired_));
    retired_.clear();
}

bool CellPictureCache::keptAlready(std::uint64_t key, const CellLook& look) const {
    if (const auto e = entries_.find(key); e != entries_.end() && !e->second.picture.isNull() &&
                                           e->second.shows(look, e->second.textHash) && e->second.text == look.text)
        return true;
    const auto a = ahead_.find(key);
    return a != ahead_.end() && a->second.look.shows(look);
}

namespace {
// Not a cell: the first picture the painter's thread paints, painted on the window's thread too.
constexpr std::uint64_t kProbeKey = ~std::uint64_t{0};
} // namespace

void CellPictureCache::tryWorker() {
    if (!workerPaint_ || worker_ || workerState_ != WorkerState::Untried || !paintsAhead())
        return;
    workerState_ = WorkerState::Probing;
    worker_ = std::make_unique<AheadPainter>(workerPaint_, workerReady_);
    // Kanji from a fallback font, Latin letters that overhang, a selected cell's colours.
    CellSnapshot probe{u"配管継手 fj T1234", QSize(160, 24), false, 0xff3399ffu, 0xffffffffu};
    std::vector<AheadPainter::Job> jobs;
    jobs.push_back({kProbeKey, std::move(probe)});
    worker_->assign(std::move(jobs), {}, font_, dpi_, direction_, kAheadBytes - aheadBytes_);
}

// Qt draws texts on a thread besides the window's only where the platform supports it; where it does not, the
// texts come out wrong or not at all. Qt has no public way to ask, so the painter's thread proves it: its first
// picture must have the very pixels the window's thread paints.
void CellPictureCache::judgeProbe(const AheadPainter::Painted& probe) {
    const QImage here = paintPicture(QRect(QPoint(0, 0), probe.look.size),
                                     [&](QPainter& painter, const QRect&) { workerPaint_(painter, probe.look); });
    if (here == probe.picture) {
        workerState_ = WorkerState::Works;
    } else {
        workerState_ = WorkerState::Refused;
        worker_.reset();
    }
}

void CellPictureCache::paintAheadInWorker(std::vector<AheadPainter::Job> jobs, const AheadPainter::Keep& keep) {
    if (!paintsInWorker())
        return;
    takeAhead();
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                              [&](const AheadPainter::Job& job) {
                                  return job.look.size.isEmpty() || keptAlready(job.key, job.look.asLook());
                              }),
               jobs.end());
    worker_->assign(std::move(jobs), keep, font_, dpi_, direction_, kAheadBytes - aheadBytes_);
}

void CellPictureCache::takeAhead() {
    if (!worker_)
        return;
    for (AheadPainter::Painted& painted : worker_->take()) {
        if (painted.key == kProbeKey) {
            judgeProbe(painted);
            if (!worker_)
                return;
            continue;
        }
        if (keptAlready(painted.key, painted.look.asLook()))
            continue;
        const auto a = ahead_.find(painted.key);
        const std::size_t replaced = a != ahead_.end() ? static_cast<std::size_t>(a->second.picture.sizeInBytes()) : 0;
        const std::size_t bytes = static_cast<std::size_t>(painted.picture.sizeInBytes());
        if (aheadBytes_ - replaced + bytes > kAheadBytes)
            continue;
        aheadBytes_ = aheadBytes_ - replaced + bytes;
        ahead_[painted.key] = Ahead{std::move(painted.look), std::move(painted.picture)};
        ++paintedByWorker_;
    }
}

} // namespace qv::qt

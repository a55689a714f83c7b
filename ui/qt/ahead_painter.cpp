#include "ui/qt/ahead_painter.h"

#include "ui/qt/cell_picture_cache.h"

#include <QPainter>

#include <iterator>
#include <memory>
#include <utility>

namespace qv::qt {

namespace {

// A font fills in its engine data on first use, from whichever thread draws with it, and its copies share
// that data: the painter's thread gets a font that shares nothing with the fonts the window paints with.
QFont fontOfItsOwn(const QFont& font) {
    QFont own(font);
    if (font.pixelSize() > 0)
        own.setPixelSize(font.pixelSize());
    else
        own.setPointSizeF(font.pointSizeF());
    return own;
}

std::size_t bytesOf(const QSize& size) {
    return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
}

} // namespace

bool CellSnapshot::shows(const CellLook& look) const {
    return text == look.text && size == look.size && fixed == look.fixed && background == look.background &&
           pen == look.pen;
}

CellLook CellSnapshot::asLook() const {
    return CellLook{text, size, fixed, background, pen};
}

AheadPainter::AheadPainter(Paint paint, std::function<void()> ready)
    : paint_(paint), ready_(std::move(ready)), thread_([this] { run(); }) {}

AheadPainter::~AheadPainter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
        next_ = 0;
    }
    wake_.notify_one();
    thread_.join();
}

void AheadPainter::assign(std::vector<Job> jobs, const Keep& keep, const QFont& font, int dpi,
                          Qt::LayoutDirection direction, std::size_t bytes) {
    QFont own = fontOfItsOwn(font);
    // The cells no longer wanted are freed after the lock is let go, as the painter's thread waits for it.
    std::vector<Job> dropped;
    {
        const std::lock_guard lock(mutex_);
        std::vector<Job> kept;
        if (keep) {
            kept.reserve(jobs_.size() - next_ + jobs.size());
            for (std::size_t i = next_; i < jobs_.size(); ++i) {
                if (keep(jobs_[i].key))
                    kept.push_back(std::move(jobs_[i]));
            }
        }
        kept.insert(kept.end(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        dropped.swap(jobs_);
        jobs_ = std::move(kept);
        next_ = 0;
        font_ = std::move(own);
        dpi_ = dpi;
        direction_ = direction;
        const std::size_t held = paintedBytes_ + paintingBytes_;
        allowance_ = bytes > held ? bytes - held : 0;
    }
    wake_.notify_one();
}

void AheadPainter::cancel() {
    const std::lock_guard lock(mutex_);
    jobs_.clear();
    next_ = 0;
    painted_.clear();
    paintedBytes_ = 0;
    allowance_ = 0;
    ++epoch_;
}

std::vector<AheadPainter::Painted> AheadPainter::take() {
    std::vector<Painted> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(painted_);
    paintedBytes_ = 0;
    return taken;
}

void AheadPainter::dispose(std::vector<QImage> pictures) {
    {
        const std::lock_guard lock(mutex_);
        if (disposed_.empty())
            disposed_.swap(pictures);
        else
            disposed_.insert(disposed_.end(), std::make_move_iterator(pictures.begin()),
                             std::make_move_iterator(pictures.end()));
    }
    wake_.notify_one();
}

bool AheadPainter::busy() const {
    const std::lock_guard lock(mutex_);
    return next_ < jobs_.size() || painting_ || !painted_.empty();
}

std::size_t AheadPainter::heldBytes() const {
    const std::lock_guard lock(mutex_);
    return paintedBytes_ + paintingBytes_;
}

void AheadPainter::run() {
    // Opening a painter costs more than painting a small cell: the cells are painted one after the other on one
    // canvas, which one painter keeps open, and each picture is copied off it.
    QImage canvas;
    std::unique_ptr<QPainter> painter;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (next_ == jobs_.size() && painter) {
            lock.unlock();
            painter.reset();
            lock.lock();
        }
        wake_.wait(lock, [this] { return stop_ || next_ < jobs_.size() || !disposed_.empty(); });
        if (stop_)
            return;
        if (!disposed_.empty()) {
            std::vector<QImage> disposed;
            disposed.swap(disposed_);
            lock.unlock();
            disposed.clear();
            lock.lock();
            continue;
        }
        Job job = std::move(jobs_[next_++]);
        const std::size_t bytes = bytesOf(job.look.size);
        if (job.look.size.isEmpty() || bytes > allowance_) {
            // The last cell may be one left out: the pictures before it are still to be taken.
            if (next_ == jobs_.size() && !painted_.empty() && ready_)
                ready_();
            continue;
        }
        allowance_ -= bytes;
        paintingBytes_ = bytes;
        painting_ = true;
        const std::uint64_t epoch = epoch_;
        const QFont font = font_;
        const int dpi = dpi_;
        const Qt::LayoutDirection direction = direction_;
        lock.unlock();

        const QSize size = job.look.size;
        // The font is sized for the window's resolution; so must it be for the picture.
        const int dotsPerMeter = qRound(dpi / 0.0254);
        if (canvas.width() < size.width() || canvas.height() < size.height() ||
            canvas.dotsPerMeterY() != dotsPerMeter) {
            painter.reset();
            canvas = QImage(size.expandedTo(canvas.size()), QImage::Format_RGB32);
            canvas.setDotsPerMeterX(dotsPerMeter);
            canvas.setDotsPerMeterY(dotsPerMeter);
        }
        if (!painter)
            painter = std::make_unique<QPainter>(&canvas);
        if (painter->font() != font || painter->layoutDirection() != direction) {
            painter->setFont(font);
            painter->setLayoutDirection(direction);
        }
        paint_(*painter, job.look);
        QImage picture = canvas.copy(QRect(QPoint(0, 0), size));

        lock.lock();
        painting_ = false;
        paintingBytes_ = 0;
        if (epoch == epoch_ && !stop_) {
            painted_.push_back({job.key, std::move(job.look), std::move(picture)});
            paintedBytes_ += bytes;
        }
        if (next_ == jobs_.size() && ready_ && !stop_)
            ready_();
    }
}

} // namespace qv::qt

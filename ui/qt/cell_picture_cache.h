#pragma once
// Drawing a cell's text (shaping it, then blending every glyph into the picture) costs far more than copying
// the finished pixels, and a grid shows the same cells frame after frame. The cache keeps the picture of each
// painted cell that has a text (its background, its text and its grid lines) until anything it shows changes,
// and forgets the cells that scrolled out of view. Pictures of the cells next to the view (the pages above and
// below) may be painted ahead of need, on a thread of their own or while the program waits for input, so that a
// page scrolled into view is mostly copied; they are kept apart, within a fixed amount of memory.
#include "base/ustring.h"
#include "ui/qt/ahead_painter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qv::qt {

// Everything a cell's picture shows besides what the font decides.
struct CellLook {
    const UString& text;
    QSize size;
    bool fixed;
    QRgb background;
    QRgb pen;
};

class CellPictureCache {
public:
    // Paints the cell whose area is `cell` in the painter's coordinates.
    using PaintCell = std::function<void(QPainter& painter, const QRect& cell)>;
    // What the pictures painted ahead may take, those the painter's thread holds before the cache takes them
    // included: two pages below and one above a full-HD view of small cells (about 2,400 cells of some 6.5 KiB
    // each a page) come to 40 MiB.
    static constexpr std::size_t kAheadBytes = std::size_t{40} << 20;

    CellPictureCache() = default;
    // `paint` paints a cell from its snapshot on the painter's thread, as `PaintCell` does on the window's;
    // `ready` is called on the painter's thread when it has pictures for takeAhead.
    CellPictureCache(AheadPainter::Paint paint, std::function<void()> ready);
    ~CellPictureCache();

    // Starts a frame painted with the painter's font and direction; any other than the last frame's drops every
    // picture. Pictures stand in for painting only where copying them gives the same pixels: on a raster
    // target of 32-bit colours, moved by whole pixels and not scaled.
    void beginFrame(const QPainter& painter);
    // The picture of cell (col, row) looking as `look`, painted by `paint` when it is not kept yet; none while
    // the cell shows this look for the first time, and the caller paints it directly. Scrolling by pages shows
    // each cell once only, and painting it directly costs less than painting it for keeps.
    const QImage* picture(int col, int row, const CellLook& look, const QRect& cell, const PaintCell& paint);
    // Forgets the cells out of view once the kept ones outnumber twice the cells in view. A frame may repaint
    // only what scrolling brought into view, so the cells it did not paint are not the ones to forget.
    void endFrame(std::size_t cellsPainted, std::size_t cellsInView,
                  const std::function<bool(int col, int row)>& inView);
    // Whether the last frame copied most of the cells it painted (cellsPainted, as told to endFrame): the next
    // one most likely will too.
    bool mostlyCopied() const { return mostlyCopied_; }

    std::size_t size() const { return entries_.size(); }
    static std::uint64_t keyOf(int col, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) | static_cast<std::uint32_t>(row);
    }

    // Whether the last frame's target takes pictures, so that painting them ahead is of use.
    bool paintsAhead() const { return copyable_ && dpi_ > 0; }
    // Paints the picture of cell (col, row), not in view yet, as it will look (`look`, its area at the origin)
    // in the font and direction of the last frame; the first frame that shows the cell so copies it. False when
    // one is kept already or the memory for pictures painted ahead is spent.
    bool paintAhead(int col, int row, const CellLook& look, const PaintCell& paint);
    // Frees the pictures of the cells endFrame or keepAhead forgot, on the painter's thread when there is one.
    void releaseRetired();
    // Ends a run of paintAhead calls: their pictures are painted on one canvas, which one painter keeps open
    // between them, as opening a painter costs more than painting a small cell.
    void endAhead();
    // Forgets the pictures painted ahead for the cells no longer near the view.
    void keepAhead(const std::function<bool(int col, int row)>& keep);
    std::size_t aheadSize() const { return ahead_.size(); }
    std::size_t aheadBytes() const { return aheadBytes_; }

    // Whether pictures are painted ahead on the painter's thread: it must draw texts as the window's thread does,
    // which a first picture painted on both tells. Until that is known, and where it is not so, they are painted
    // while the program waits for input (paintAhead).
    bool paintsInWorker() const { return paintsAhead() && worker_ && workerState_ == WorkerState::Works; }
    // Starts the painter's thread with its first picture, unless it runs already or was refused.
    void tryWorker();
    // Has the painter's thread paint these cells, in their order, after those it has yet to paint that `keep`
    // keeps (none when it is empty); the cells whose pictures are kept already are left out. It paints at the
    // font and direction of the last frame.
    void paintAheadInWorker(std::vector<AheadPainter::Job> jobs, const AheadPainter::Keep& keep = {});
    // Takes the pictures the painter's thread has finished.
    void takeAhead();
    // Whether the painter's thread has cells left to paint or pictures not taken yet.
    bool workerBusy() const { return worker_ && worker_->busy(); }
    // Counts the times every picture painted ahead was dropped (another font).
    std::uint64_t aheadEpoch() const { return aheadEpoch_; }
    // The pictures the painter's thread painted that were taken for use.
    std::size_t paintedByWorker() const { return paintedByWorker_; }

private:
    struct Entry {
        // The look the cell had when last painted. Its text is kept whole only with a picture; before that a
        // hash of it tells a second sighting, as a page of new texts would otherwise copy every one of them.
        std::size_t textHash = 0;
        UString text;
        QSize size;
        bool fixed = false;
        QRgb background = 0;
        QRgb pen = 0;
        QImage picture;
        bool seen = false;

        bool shows(const CellLook& look, std::size_t lookHash) const;
    };

    struct Ahead {
        CellSnapshot look;
        QImage picture;
    };
    enum class WorkerState { Untried, Probing, Works, Refused };
    QImage paintPicture(const QRect& cell, const PaintCell& paint) const;
    void clearAhead();
    bool keptAlready(std::uint64_t key, const CellLook& look) const;
    void judgeProbe(const AheadPainter::Painted& probe);

    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LayoutDirectionAuto;
    bool copyable_ = false;
    std::size_t copied_ = 0;
    bool mostlyCopied_ = false;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<std::uint64_t, Ahead> ahead_;
    std::size_t aheadBytes_ = 0;
    std::vector<QImage> retired_;
    QImage canvas_;
    std::unique_ptr<QPainter> canvasPainter_;
    AheadPainter::Paint workerPaint_ = nullptr;
    std::function<void()> workerReady_;
    std::unique_ptr<AheadPainter> worker_;
    WorkerState workerState_ = WorkerState::Untried;
    std::size_t paintedByWorker_ = 0;
    std::uint64_t aheadEpoch_ = 0;
};

} // namespace qv::qt

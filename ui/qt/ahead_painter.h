#pragma once
// Paints the pictures of cells not in view yet on a thread of its own, so that a page scrolled into view is
// copied even when the window gets no time to wait between frames (a held Page Down). It paints from copies of
// what the cells show and never sees the grid, which the window's thread changes meanwhile; the window takes
// the finished pictures when it likes and uses each only where its cell still looks the same. It never holds
// up the window's thread longer than a queue operation.
#include "base/ustring.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QPainter;

namespace qv::qt {

struct CellLook;

// A cell's look copied whole, to be painted away from the grid.
struct CellSnapshot {
    UString text;
    QSize size;
    bool fixed = false;
    QRgb background = 0;
    QRgb pen = 0;

    bool shows(const CellLook& look) const;
    // The look as the cache compares it, holding this snapshot's text.
    CellLook asLook() const;
};

class AheadPainter {
public:
    // Paints the cell's background, lines and text with the painter's font, its area at the origin. It is called
    // on the painter's thread, so it may use nothing but its arguments.
    using Paint = void (*)(QPainter& painter, const CellSnapshot& cell);
    struct Job {
        std::uint64_t key;
        CellSnapshot look;
    };
    struct Painted {
        std::uint64_t key;
        CellSnapshot look;
        QImage picture;
    };

    // `ready` is called on the painter's thread each time it has painted all it was given.
    AheadPainter(Paint paint, std::function<void()> ready);
    // Drops what is not painted yet and waits for the cell being painted, at most one.
    ~AheadPainter();
    AheadPainter(const AheadPainter&) = delete;
    AheadPainter& operator=(const AheadPainter&) = delete;

    // Which of the cells not painted yet are still to be painted, by their keys.
    using Keep = std::function<bool(std::uint64_t key)>;
    // Replaces the cells not painted yet by those `keep` keeps (all when it is empty), then `jobs`, painted in
    // that order in `font` at `dpi` dots per inch. The pictures painted and not taken yet, and those to come,
    // take at most `bytes` together.
    void assign(std::vector<Job> jobs, const Keep& keep, const QFont& font, int dpi, Qt::LayoutDirection direction,
                std::size_t bytes);
    // Drops the cells not painted yet and every picture not taken, the one being painted too when it is done:
    // they show the grid as it was (another font, another table).
    void cancel();
    std::vector<Painted> take();
    // Frees the pictures on the painter's thread, where freeing thousands of them holds up no frame.
    void dispose(std::vector<QImage> pictures);
    // Whether cells are waiting to be painted or pictures to be taken.
    bool busy() const;
    // What the pictures not taken yet and the one being painted take.
    std::size_t heldBytes() const;

private:
    void run();

    const Paint paint_;
    const std::function<void()> ready_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    std::size_t next_ = 0;
    std::vector<Painted> painted_;
    std::vector<QImage> disposed_;
    std::size_t paintedBytes_ = 0;
    std::size_t paintingBytes_ = 0;
    std::size_t allowance_ = 0;
    // Counts the cancellations, so that a picture begun before one is not handed out after it.
    std::uint64_t epoch_ = 0;
    bool painting_ = false;
    bool stop_ = false;
    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    std::thread thread_;
};

} // namespace qv::qt

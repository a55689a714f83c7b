#pragma once
// Shaping a text (splitting it by script and font, looking up its glyphs, placing them) is most of what drawing
// a cell costs the first time it shows. The cache keeps the shaped glyphs of the texts the grid showed or will
// soon show, so that drawing one only blends its glyphs; texts are shaped ahead of need while the program waits
// for input. It holds at most a fixed number of texts and forgets the ones used longest ago.
#include "base/ustring.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <cstddef>
#include <list>
#include <unordered_map>

class QPainter;
class QPaintDevice;

namespace qv::qt {

class PreparedTextCache {
public:
    // About a page above, a page below and a few columns either side of a full-screen view, as far as the
    // program goes ahead; texts repeat, so this holds more than the cells around the view.
    static constexpr std::size_t kDefaultCapacity = 16384;

    explicit PreparedTextCache(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    // Texts are shaped with the painter's font for its device and in its direction; another than the last
    // drops every text kept.
    void usePainter(const QPainter& painter);
    // Draws the text with its baseline's left end at origin when it is kept, and says whether it was.
    bool draw(QPainter& painter, const QPointF& origin, const UString& text);
    // Shapes the text and keeps it, unless it is kept already or cannot be drawn the same way drawing it
    // directly does; false when nothing was shaped.
    bool prepare(const UString& text);
    bool contains(const UString& text) const { return entries_.count(text) != 0; }

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }
    // What the kept glyphs take in memory, roughly: indexes, positions and the keys.
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Entry {
        // Glyph positions are relative to the baseline's left end; empty for a text that is drawn directly.
        QList<QGlyphRun> runs;
        std::list<const UString*>::iterator used;
        std::size_t bytes = 0;
    };

    std::size_t capacity_;
    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LayoutDirectionAuto;
    std::unordered_map<UString, Entry> entries_;
    // Most recently used first.
    std::list<const UString*> used_;
    std::size_t bytes_ = 0;
};

} // namespace qv::qt

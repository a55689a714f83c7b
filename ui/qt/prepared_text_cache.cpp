#include "ui/qt/prepared_text_cache.h"

#include "ui/qt/qt_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace qv::qt {

namespace {
// What a kept text costs besides its glyphs: the map's node, the list's node, the glyph runs' shared data.
constexpr std::size_t kEntryOverhead = 160;
constexpr std::size_t kRunOverhead = 96;
} // namespace

void PreparedTextCache::usePainter(const QPainter& painter) {
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (painter.font() == font_ && dpi == dpi_ && painter.layoutDirection() == direction_)
        return;
    clear();
    font_ = painter.font();
    dpi_ = dpi;
    direction_ = painter.layoutDirection();
}

void PreparedTextCache::clear() {
    entries_.clear();
    used_.clear();
    bytes_ = 0;
}

bool PreparedTextCache::draw(QPainter& painter, const QPointF& origin, const UString& text) {
    const auto it = entries_.find(text);
    if (it == entries_.end())
        return false;
    used_.splice(used_.begin(), used_, it->second.used);
    if (it->second.runs.isEmpty())
        return false;
    for (const QGlyphRun& run : it->second.runs)
        painter.drawGlyphRun(origin, run);
    return true;
}

bool PreparedTextCache::prepare(const UString& text) {
    if (text.empty() || capacity_ == 0 || entries_.count(text) != 0)
        return false;
    const QString string = toQString(text);
    QTextLayout layout(string, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction_);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A whole line of unbounded width is laid out from the left, as a text drawn at a point is.
    if (line.isValid())
        line.setNumColumns(static_cast<int>(string.size()));
    const bool oneLine = line.isValid() && line.textLength() == string.size() && !layout.createLine().isValid();
    layout.endLayout();

    Entry entry;
    // A text the layout breaks into lines (a line or paragraph separator) is drawn directly, on one line, as
    // it always was; the entry only saves asking again.
    if (oneLine) {
        entry.runs = layout.glyphRuns();
        const QPointF baseline(0, line.ascent());
        for (QGlyphRun& run : entry.runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p -= baseline;
            run.setPositions(positions);
            entry.bytes += kRunOverhead +
                           static_cast<std::size_t>(run.glyphIndexes().size()) * (sizeof(quint32) + sizeof(QPointF));
        }
    }
    entry.bytes += kEntryOverhead + text.size() * sizeof(char16_t);

    while (entries_.size() >= capacity_) {
        const auto oldest = entries_.find(*used_.back());
        bytes_ -= oldest->second.bytes;
        used_.pop_back();
        entries_.erase(oldest);
    }
    const auto [it, inserted] = entries_.emplace(text, std::move(entry));
    used_.push_front(&it->first);
    it->second.used = used_.begin();
    bytes_ += it->second.bytes;
    return true;
}

} // namespace qv::qt

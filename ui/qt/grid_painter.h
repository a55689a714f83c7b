#pragma once
// Draws the visible cells of a string grid the classic way: raised sky-blue fixed cells with dark lines,
// white data cells with light lines, the selection in the highlight colour and the current cell, while the
// grid has the focus, with a focus frame instead; a cell with a note gets a corner mark, and a cell the update
// has yet to write a tint of its kind (a red frame when writing it failed).
#include "grid/grid_geometry.h"
#include "ui/qt/cell_picture_cache.h"
#include "ui/qt/prepared_text_cache.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <optional>

namespace qv::qt {

struct GridColors {
    static inline const QColor kFixed{166, 202, 240};
    static inline const QColor kFixedLine{0, 0, 0};
    static inline const QColor kLine{192, 192, 192};
    static inline const QColor kBevelLight{255, 255, 255};
    static inline const QColor kBevelShadow{160, 160, 160};
    static inline const QColor kNoteMark{220, 0, 0};
    // Laid over the cell half see-through, so the text stays readable on white, on the grey of a column that
    // cannot take new texts and on the selection.
    static inline const QColor kChanged{255, 200, 60, 90};
    static inline const QColor kErased{150, 150, 150, 110};
    static inline const QColor kAdded{80, 190, 90, 80};
    static inline const QColor kFailed{220, 0, 0};
};

class GridPainter {
public:
    // Cells with a text are copied from `pictures`, which keeps them painted from one frame to the next; texts
    // `texts` keeps shaped are drawn from their glyphs, the others shaped as they are drawn.
    GridPainter(StringGrid& grid, const GridGeometry& geometry, const QPalette& palette, bool focused,
                CellPictureCache& pictures, PreparedTextCache& texts);

    // Paints the cells and the empty area past the last ones that lie within `area` of the viewport.
    void paint(QPainter& painter, const QRegion& area);
    // Paints ahead the picture of a cell out of view as a frame showing it would copy it; false when there is
    // nothing to paint (an empty cell, one kept already, the memory for pictures ahead spent).
    bool paintAhead(int col, int row);
    // What the picture of a cell out of view would show, copied whole; none for an empty cell.
    std::optional<CellSnapshot> snapshot(int col, int row) const;
    // Paints a cell's picture from its snapshot as paintAhead paints it, from nothing but its arguments, so that
    // any thread may call it.
    static void paintSnapshot(QPainter& painter, const CellSnapshot& cell);

private:
    void paintCell(QPainter& painter, const CellSpan& col, const CellSpan& row);
    // The background and the text of the cell, copied from its kept picture when there is one.
    void paintContent(QPainter& painter, const CellSpan& col, const CellSpan& row, const QRect& cell, bool fixed,
                      bool highlighted);
    void paintRegions(QPainter& painter, const QRegion& area);
    void paintLongLines(QPainter& painter);
    static void paintBackground(QPainter& painter, const QRect& cell, bool fixed, const QColor& fill, bool withLines);
    void paintText(QPainter& painter, const QRect& cell, const UString& text);
    // The text's lines from the cell's top-left corner down, one line spacing apart; lines are drawn from their
    // shaped glyphs where `texts` keeps them.
    void drawLines(QPainter& painter, const QRect& cell, const UString& text, PreparedTextCache* texts);
    static void drawLines(QPainter& painter, const QRect& cell, const UString& text, PreparedTextCache* texts,
                          int ascent, int lineSpacing);
    void paintNoteMark(QPainter& painter, const QRect& cell);
    void paintPending(QPainter& painter, const QRect& cell, PendingState state);
    void paintOver(QPainter& painter, const CellOverpaint& over, const QColor& text);

    StringGrid& grid_;
    const GridGeometry& geometry_;
    const QPalette& palette_;
    bool focused_;
    CellPictureCache& pictures_;
    PreparedTextCache& texts_;
    GridRect selection_;
    int ascent_ = 0;
    int lineSpacing_ = 0;
    // The grid lines go in whole before the cells, and a plain cell painted directly shows the base fill.
    bool longLines_ = false;
};

} // namespace qv::qt

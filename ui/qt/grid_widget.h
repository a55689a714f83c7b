#pragma once
// The view of a string grid model: paints the visible cells, scrolls by whole columns and rows through the
// model's left column and top row, sizes columns and rows by their header lines, shows the model's cell editor,
// and hands every other input to its input router.
#include "grid/grid_geometry.h"
#include "ui/qt/cell_picture_cache.h"
#include "ui/qt/grid_cell_editor.h"
#include "ui/qt/grid_input_router.h"
#include "ui/qt/prepared_text_cache.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace qv::qt {

class GridWidget : public QAbstractScrollArea {
public:
    // How close to a header line the pointer must be to size the column or row.
    static constexpr int kSizingSlack = 2;

    GridWidget(StringGrid& grid, GridInputRouter::Dispatch dispatch, QWidget* parent = nullptr);
    ~GridWidget() override;

    GridGeometry cellGeometry() const;
    // The cell's area in viewport coordinates, without its grid lines; empty when the cell is not in view.
    QRect cellRect(int col, int row) const;
    GridCellEditor& editor() { return *editor_; }
    // The shaped texts of the cells in view and around it.
    const PreparedTextCache& preparedTexts() const { return preparedTexts_; }
    // The cells' kept pictures, those painted ahead for the page above and below the view among them.
    const CellPictureCache& cellPictures() const { return cellPictures_; }
    // Whether texts around the view are still waiting to be shaped (or their cells' pictures to be painted).
    bool shapingAhead() const { return shapeTimer_.isActive() || cellPictures_.workerBusy(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Where the input method places its window: at the open editor's caret, else at the current cell.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Shows the note of the cell under the pointer as its tooltip.
    bool viewportEvent(QEvent* event) override;

private:
    struct Sizing {
        Qt::Orientation orientation;
        int index;
        int start; // where the sized column (row) begins in the viewport
    };
    std::optional<Sizing> sizingAt(const QPoint& point) const;
    std::optional<GridCellRef> cellAt(const QMouseEvent& event) const;
    void modelChanged();
    // Runs a scroll of the model and moves the picture with it, so that only what comes into view is painted.
    void scrollView(const std::function<void()>& scroll);
    void moveContents(const GridGeometry& before, const GridGeometry& after);
    // Repaints what a change of the model changed: after a scroll by the cursor keys, as after one by the scroll
    // bar, only what comes into view and the cells whose selection or cursor changed.
    void repaintChanges();
    void repaintCells(const GridGeometry& geometry, const GridRect& cells);
    void rememberShown();
    // Paints the pictures of the page above and below the view and shapes the texts of the rows and columns next
    // to it, a slice at a time while nothing else waits.
    void planShaping();
    // Sends the painter's thread the cells of the pages ahead that it has not been sent yet.
    void sendAhead(const GridGeometry& geometry, int page);
    void shapeSlice();
    void synchroniseScrollBars();
    void showEditor();
    void typeText(const QString& text);
    // The window's next (previous) control that takes the focus by Tab, past the grid and its editor.
    void leaveGrid(bool forward);
    // The grid's menu asked for from the keyboard (Shift+F10, the menu key): at the current cell, where the user
    // works, also from the open editor, whose own edit menu would otherwise answer.
    void openMenuAtCurrentCell();

    StringGrid& grid_;
    Subscription modelSubscription_;
    GridInputRouter input_;
    GridCellEditor* editor_;
    std::optional<Sizing> sizing_;
    CellPictureCache cellPictures_;
    PreparedTextCache preparedTexts_;
    QTimer shapeTimer_;
    // The cells whose pictures are to be painted ahead or whose texts are to be shaped, nearest to the view
    // first, and how far the work has come.
    struct AheadStep {
        int col;
        int row;
        bool picture;
    };
    std::vector<AheadStep> shapePlan_;
    std::size_t shapeNext_ = 0;
    struct ShapedFor {
        int leftCol;
        int topRow;
        QSize size;
        std::uint64_t look;
        bool pictures;
        bool operator==(const ShapedFor&) const = default;
    };
    std::optional<ShapedFor> shapedFor_;
    // Whether the view last moved up: the pages that way are painted ahead first.
    bool movedUp_ = false;
    // What the cells sent to the painter's thread were copied under. While it stays, a row sent once is not
    // copied again at every frame (a held key pages on every frame); only the rows the selection changes are.
    struct SentFor {
        int leftCol;
        QSize size;
        std::uint64_t look;
        qint64 palette;
        bool focused;
        std::uint64_t epoch;
        bool operator==(const SentFor&) const = default;
    };
    std::optional<SentFor> sentFor_;
    GridRect sentSelection_{};
    std::set<int> sentRows_;
    // What the viewport shows, as last repainted or moved: a later change of the model is compared with it.
    struct Shown {
        GridGeometry geometry;
        GridRect selection;
        QSize size;
        std::uint64_t look;
    };
    std::optional<Shown> shown_;
    bool synchronising_ = false;
    bool scrolling_ = false;
    // An input method composes on the grid, whose editor shows the composition. The focus stays on the grid until
    // the composition ends: moving it would end the composition, whose text would then arrive twice.
    bool composing_ = false;
};

} // namespace qv::qt

#include "ui/qt/grid_widget.h"

#include "ui/qt/grid_painter.h"
#include "ui/qt/key_input.h"
#include "ui/qt/qt_text.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qv::qt {

GridWidget::GridWidget(StringGrid& grid, GridInputRouter::Dispatch dispatch, QWidget* parent)
    : QAbstractScrollArea(parent), grid_(grid), input_(grid, std::move(dispatch)),
      editor_(new GridCellEditor(grid, input_, viewport())), cellPictures_(&GridPainter::paintSnapshot, [this] {
          // Called on the painter's thread: the pictures are taken on the window's.
          QMetaObject::invokeMethod(
              this, [this] { cellPictures_.takeAhead(); }, Qt::QueuedConnection);
      }) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Japanese typed on a closed cell arrives composed; its first character opens the editor.
    setAttribute(Qt::WA_InputMethodEnabled);
    // While the model holds back its repaints, a paint request leaves the last picture on screen instead of
    // erasing it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setTracking(true);
        bar->setSingleStep(1);
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int col) {
        if (!synchronising_)
            scrollView([this, col] { grid_.setLeftCol(col); });
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int row) {
        if (!synchronising_)
            scrollView([this, row] { grid_.setTopRow(row); });
    });
    editor_->onLeaveGrid = [this](bool forward) { leaveGrid(forward); };
    editor_->onMenuKey = [this] { openMenuAtCurrentCell(); };
    shapeTimer_.setSingleShot(true);
    connect(&shapeTimer_, &QTimer::timeout, this, [this] { shapeSlice(); });
    modelSubscription_ = grid_.subscribe([this] { modelChanged(); });
    synchroniseScrollBars();
}

GridWidget::~GridWidget() = default;

GridGeometry GridWidget::cellGeometry() const {
    return GridGeometry(grid_, viewport()->width(), viewport()->height());
}

// A cell of a merged field stands for the whole field: the editor, a tooltip and the menu go over all of it.
QRect GridWidget::cellRect(int col, int row) const {
    const GridGeometry g = cellGeometry();
    if (const MergedRegion* region = grid_.regionAt(col, row)) {
        const auto box = g.blockRect(grid_, region->cells);
        return box ? QRect(box->Left, box->Top, box->Right - box->Left, box->Bottom - box->Top) : QRect();
    }
    for (const CellSpan& c : g.columns()) {
        if (c.index != col)
            continue;
        for (const CellSpan& r : g.rows()) {
            if (r.index == row)
                return QRect(c.start, r.start, c.size, r.size);
        }
    }
    return {};
}

void GridWidget::modelChanged() {
    synchroniseScrollBars();
    showEditor();
    if (!scrolling_)
        repaintChanges();
}

void GridWidget::scrollView(const std::function<void()>& scroll) {
    const GridGeometry before = cellGeometry();
    scrolling_ = true;
    scroll();
    scrolling_ = false;
    moveContents(before, cellGeometry());
    rememberShown();
}

void GridWidget::rememberShown() {
    shown_ = Shown{cellGeometry(), grid_.Selection(), viewport()->size(), grid_.lookStamp()};
}

void GridWidget::repaintChanges() {
    if (!shown_ || shown_->look != grid_.lookStamp() || shown_->size != viewport()->size()) {
        viewport()->update();
    } else {
        const GridGeometry now = cellGeometry();
        moveContents(shown_->geometry, now);
        repaintCells(now, shown_->selection);
        repaintCells(now, grid_.Selection());
    }
    rememberShown();
}

// The cells of `cells` in view, and their neighbours, whose painting may reach into them.
void GridWidget::repaintCells(const GridGeometry& geometry, const GridRect& cells) {
    const auto across = RepaintedExtent(geometry.columns(), cells.Left, cells.Right);
    const auto down = RepaintedExtent(geometry.rows(), cells.Top, cells.Bottom);
    if (across && down)
        viewport()->update(
            QRect(across->first, down->first, across->second - across->first, down->second - down->first));
}

// A scroll leaves every cell as it was: the cells still in view move with the scrolled part of the viewport, the
// fixed ones stay, and only what comes into view is painted.
void GridWidget::moveContents(const GridGeometry& before, const GridGeometry& after) {
    const auto dx = ScrolledShift(before.columns(), after.columns(), grid_.FixedCols());
    const auto dy = ScrolledShift(before.rows(), after.rows(), grid_.FixedRows());
    const QRect view = viewport()->rect();
    if (grid_.updating() || !dx || !dy || (*dx != 0 && *dy != 0)) {
        viewport()->update();
    } else if (*dy != 0) {
        const QRect moved = view.adjusted(0, after.fixedHeight(), 0, 0);
        viewport()->scroll(0, *dy, moved);
        const int from = *dy < 0 ? moved.bottom() + 1 + *dy : moved.top();
        const auto [top, bottom] = WithNeighbouringSpans(after.rows(), from, from + std::abs(*dy));
        viewport()->update(QRect(0, top, view.width(), bottom - top));
        const auto [fixedTop, fixedBottom] = WithNeighbouringSpans(after.rows(), moved.top(), moved.top());
        viewport()->update(QRect(0, fixedTop, view.width(), fixedBottom - fixedTop));
    } else if (*dx != 0) {
        const QRect moved = view.adjusted(after.fixedWidth(), 0, 0, 0);
        viewport()->scroll(*dx, 0, moved);
        const int from = *dx < 0 ? moved.right() + 1 + *dx : moved.left();
        const auto [left, right] = WithNeighbouringSpans(after.columns(), from, from + std::abs(*dx));
        viewport()->update(QRect(left, 0, right - left, view.height()));
        const auto [fixedLeft, fixedRight] = WithNeighbouringSpans(after.columns(), moved.left(), moved.left());
        viewport()->update(QRect(fixedLeft, 0, fixedRight - fixedLeft, view.height()));
    }
}

void GridWidget::synchroniseScrollBars() {
    synchronising_ = true;
    const GridGeometry g = cellGeometry();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(grid_.FixedCols(), GridGeometry::lastLeftCol(grid_, viewport()->width()));
    horizontal->setPageStep(g.wholeScrolledColumns());
    horizontal->setValue(grid_.LeftCol());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(grid_.FixedRows(), GridGeometry::lastTopRow(grid_, viewport()->height()));
    vertical->setPageStep(g.wholeScrolledRows());
    vertical->setValue(grid_.TopRow());
    if (grid_.VisibleCols() != g.wholeScrolledColumns() || grid_.VisibleRows() != g.wholeScrolledRows())
        grid_.setVisibleCells(g.wholeScrolledColumns(), g.wholeScrolledRows());
    synchronising_ = false;
}

void GridWidget::showEditor() {
    const QRect cell = grid_.EditorMode() ? cellRect(grid_.Col(), grid_.Row()) : QRect();
    if (cell.isEmpty()) {
        const bool hadFocus = editor_->hasFocus();
        editor_->hide();
        if (hadFocus)
            setFocus();
        return;
    }
    editor_->setGeometry(cell);
    const QString text = toQString(grid_.EditorText());
    const bool opening = !editor_->isVisible();
    if (opening || editor_->text() != text) {
        editor_->setText(text);
        // A text the editor loaded is selected whole, so that typing replaces it; typed text keeps the caret
        // at its end.
        if (grid_.EditorTextLoaded())
            editor_->selectAll();
    }
    if (opening) {
        const bool hadFocus = hasFocus();
        editor_->show();
        if (hadFocus && !composing_)
            editor_->setFocus();
    }
}

void GridWidget::paintEvent(QPaintEvent* event) {
    if (grid_.updating())
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    // A painter shared with QWidget::render() leaves the direction to each text; the screen's takes the widget's.
    painter.setLayoutDirection(layoutDirection());
    const GridGeometry g = cellGeometry();
    // A view the painter's thread was painting towards is planned before the frame is painted: the thread then
    // turns from the page this frame shows to the pages past it while the frame is painted. A jump elsewhere is
    // planned after it, as painting the pages around it meanwhile would only slow the frame down.
    const bool moved = shapedFor_ && (shapedFor_->topRow != grid_.TopRow() || shapedFor_->leftCol != grid_.LeftCol());
    const bool towards =
        !g.rows().empty() && (sentRows_.count(grid_.TopRow()) != 0 || sentRows_.count(g.rows().back().index) != 0);
    if (moved && towards) {
        planShaping();
    } else if (moved && sentFor_) {
        // The pages around the view the thread was sent are of no more use; it stops painting them, which would
        // only take from this frame.
        cellPictures_.paintAheadInWorker({});
        sentFor_.reset();
    }
    GridPainter(grid_, g, palette(), hasFocus() || editor_->hasFocus(), cellPictures_, preparedTexts_)
        .paint(painter, event->region());
    // Everything else is planned once the frame is painted, which tells whether pictures can be painted ahead.
    planShaping();
}

namespace {
// How many columns either side of the view are shaped ahead: a page across holds few of them.
constexpr int kColumnsAhead = 4;
// The longest a slice of shaping keeps the program from input and from painting.
constexpr qint64 kShapeSliceNs = 2'000'000;
// Shaping starts once no frame has been painted for this long: while frames follow each other (a held key, a
// dragged scroll bar) it would only make each of them later.
constexpr int kIdleAfterPaintMs = 20;
} // namespace

void GridWidget::planShaping() {
    const ShapedFor now{grid_.LeftCol(), grid_.TopRow(), viewport()->size(), grid_.lookStamp(),
                        cellPictures_.paintsAhead()};
    if (shapedFor_ == now) {
        if (shapeTimer_.isActive())
            shapeTimer_.start(kIdleAfterPaintMs);
        return;
    }
    if (shapedFor_ && now.topRow != shapedFor_->topRow)
        movedUp_ = now.topRow < shapedFor_->topRow;
    shapedFor_ = now;
    const GridGeometry g = cellGeometry();
    shapePlan_.clear();
    shapeNext_ = 0;
    if (g.columns().empty() || g.rows().empty())
        return;
    const int firstRow = grid_.TopRow();
    const int lastRow = g.rows().back().index;
    const int firstCol = grid_.LeftCol();
    const int lastCol = g.columns().back().index;
    const auto addRow = [&](int row, bool picture) {
        if (row < grid_.FixedRows() || row >= grid_.RowCount())
            return;
        for (const CellSpan& c : g.columns())
            shapePlan_.push_back({c.index, row, picture});
    };
    const auto addCol = [&](int col) {
        if (col < grid_.FixedCols() || col >= grid_.ColCount())
            return;
        for (const CellSpan& r : g.rows())
            shapePlan_.push_back({col, r.index, false});
    };
    // The next scroll brings in the rows below or above, a page at most: their pictures are painted ahead, so
    // that a page scrolled into view is copied, and the pictures of rows further away forgotten. Then the texts
    // of the columns across are shaped; then those of the view's own cells, drawn directly so far, whose pictures
    // are painted when they show a second time.
    const int page = std::max(g.wholeScrolledRows(), 1);
    // The pages the way the view last moved go first, as paging goes on the way it went.
    const auto aheadRow = [&](int d, bool up) { return up ? firstRow - d : lastRow + d; };
    // On its own thread, the painter paints a second page that way while the window shows the first: a held key
    // leaves the window no time to wait between frames, and so no time of its own to paint ahead.
    const bool inWorker = cellPictures_.paintsInWorker();
    const int pagesOn = inWorker ? 2 : 1;
    // The pictures of rows further away are forgotten first, making room for those nearer.
    cellPictures_.takeAhead();
    const int above = (movedUp_ ? pagesOn : 1) * page;
    const int below = (movedUp_ ? 1 : pagesOn) * page;
    cellPictures_.keepAhead([&](int col, int row) {
        return row >= firstRow - above && row <= lastRow + below &&
               (col < grid_.FixedCols() || (col >= firstCol && col <= lastCol));
    });
    if (inWorker) {
        sendAhead(g, page);
    } else if (cellPictures_.paintsAhead()) {
        for (int d = 1; d <= page; ++d)
            addRow(aheadRow(d, movedUp_), true);
        for (int d = 1; d <= page; ++d)
            addRow(aheadRow(d, !movedUp_), true);
        cellPictures_.tryWorker();
    }
    for (int d = 1; d <= page; ++d) {
        addRow(lastRow + d, false);
        addRow(firstRow - d, false);
    }
    for (int d = 1; d <= kColumnsAhead; ++d) {
        addCol(lastCol + d);
        addCol(firstCol - d);
    }
    for (const CellSpan& r : g.rows()) {
        for (const CellSpan& c : g.columns())
            shapePlan_.push_back({c.index, r.index, false});
    }
    // Shaping more than the cache holds would forget what the view needs.
    shapePlan_.resize(std::min(shapePlan_.size(), preparedTexts_.capacity() / 2));
    shapeTimer_.start(kIdleAfterPaintMs);
}

void GridWidget::sendAhead(const GridGeometry& g, int page) {
    const bool focused = hasFocus() || editor_->hasFocus();
    const SentFor context{grid_.LeftCol(), viewport()->size(),        grid_.lookStamp(), palette().cacheKey(),
                          focused,         cellPictures_.aheadEpoch()};
    const GridRect selection = grid_.Selection();
    const auto resend = [this](const GridRect& r) {
        sentRows_.erase(sentRows_.lower_bound(r.Top), sentRows_.upper_bound(r.Bottom));
    };
    const bool fresh = sentFor_ != context;
    if (fresh) {
        sentRows_.clear();
        sentFor_ = context;
    } else if (!(selection == sentSelection_)) {
        // The rows whose cells change their colours with the selection are copied anew.
        resend(sentSelection_);
        resend(selection);
    }
    sentSelection_ = selection;
    // The rows the thread is sent, nearest first: two pages the way the view last moved, one the other way.
    std::vector<int> rows;
    const int firstRow = grid_.TopRow();
    const int lastRow = g.rows().back().index;
    for (int d = 1; d <= 2 * page; ++d)
        rows.push_back(movedUp_ ? firstRow - d : lastRow + d);
    for (int d = 1; d <= page; ++d)
        rows.push_back(movedUp_ ? lastRow + d : firstRow - d);
    std::erase_if(rows, [&](int row) { return row < grid_.FixedRows() || row >= grid_.RowCount(); });
    // A row sent before is still on its way, or painted: its cells are not copied again. One that came into
    // view, or went far from it, is forgotten, and sent again when it is ahead again.
    std::set<int> wanted(rows.begin(), rows.end());
    std::erase_if(sentRows_, [&](int row) { return wanted.count(row) == 0; });
    std::set<int> kept = sentRows_;

    const GridPainter painter(grid_, g, palette(), focused, cellPictures_, preparedTexts_);
    std::vector<AheadPainter::Job> jobs;
    for (const int row : rows) {
        if (!sentRows_.insert(row).second)
            continue;
        for (const CellSpan& c : g.columns()) {
            if (auto shot = painter.snapshot(c.index, row))
                jobs.push_back({CellPictureCache::keyOf(c.index, row), std::move(*shot)});
        }
    }
    AheadPainter::Keep keep;
    if (!fresh)
        keep = [kept = std::move(kept)](std::uint64_t key) {
            return kept.count(static_cast<int>(key & 0xffffffffu)) != 0;
        };
    cellPictures_.paintAheadInWorker(std::move(jobs), keep);
}

void GridWidget::shapeSlice() {
    QElapsedTimer clock;
    clock.start();
    cellPictures_.releaseRetired();
    const GridGeometry g = cellGeometry();
    GridPainter painter(grid_, g, palette(), hasFocus() || editor_->hasFocus(), cellPictures_, preparedTexts_);
    while (shapeNext_ < shapePlan_.size()) {
        const AheadStep step = shapePlan_[shapeNext_++];
        bool worked = preparedTexts_.prepare(grid_.cell(step.col, step.row));
        if (step.picture)
            worked = painter.paintAhead(step.col, step.row) || worked;
        if (worked && clock.nsecsElapsed() > kShapeSliceNs)
            break;
    }
    cellPictures_.endAhead();
    if (shapeNext_ < shapePlan_.size())
        shapeTimer_.start(0);
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    synchroniseScrollBars();
    showEditor();
    viewport()->update();
    rememberShown();
}

// The view follows the model's left column and top row, which the scroll bars set; the picture moves with them
// in scrollView.
void GridWidget::scrollContentsBy(int, int) {}

std::optional<GridWidget::Sizing> GridWidget::sizingAt(const QPoint& point) const {
    const GridGeometry g = cellGeometry();
    if (point.y() < g.fixedHeight()) {
        if (const auto col = g.columnBorderNear(point.x(), kSizingSlack))
            return Sizing{Qt::Horizontal, col->index, col->start};
    }
    if (point.x() < g.fixedWidth()) {
        if (const auto row = g.rowBorderNear(point.y(), kSizingSlack))
            return Sizing{Qt::Vertical, row->index, row->start};
    }
    return std::nullopt;
}

bool GridWidget::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto cell = cellGeometry().cellAt(help->pos().x(), help->pos().y());
    const UString note = cell ? grid_.cellTip(cell->col, cell->row) : UString();
    if (note.empty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), toQString(note), viewport(), cellRect(cell->col, cell->row));
    }
    return true;
}

std::optional<GridCellRef> GridWidget::cellAt(const QMouseEvent& event) const {
    const QPoint at = event.position().toPoint();
    return cellGeometry().cellAt(at.x(), at.y());
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() == Qt::LeftButton) {
        sizing_ = sizingAt(event->position().toPoint());
        if (sizing_)
            return;
    }
    input_.mousePress(*event, cellAt(*event));
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (sizing_) {
        if (sizing_->orientation == Qt::Horizontal)
            grid_.setColWidth(sizing_->index, std::max(at.x() - sizing_->start, 0));
        else
            grid_.setRowHeight(sizing_->index, std::max(at.y() - sizing_->start, 0));
        return;
    }
    const auto sizing = sizingAt(at);
    if (!sizing)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(sizing->orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    input_.mouseMove(*event, cellAt(*event));
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (sizing_) {
        sizing_.reset();
        return;
    }
    input_.mouseRelease(*event, cellAt(*event));
}

// The second left press of a double click is the double click; with other buttons it is a press like the first.
void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    sizing_ = sizingAt(event->position().toPoint());
    if (!sizing_)
        input_.doubleClick();
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    if (isMenuKey(*event)) {
        openMenuAtCurrentCell();
        return;
    }
    if (isLeaveKey(*event)) {
        leaveGrid(isForwardLeaveKey(*event));
        return;
    }
    if (!input_.keyPress(*event))
        typeText(event->text());
}

void GridWidget::leaveGrid(bool forward) {
    QWidget* next = this;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this &&
             (isAncestorOf(next) || !next->isVisible() || !next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus)));
    if (next != this)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void GridWidget::openMenuAtCurrentCell() {
    if (contextMenuPolicy() != Qt::CustomContextMenu)
        return;
    QRect cell = cellRect(grid_.Col(), grid_.Row());
    if (cell.isEmpty())
        cell = QRect(0, 0, 1, 1);
    emit customContextMenuRequested(cell.bottomLeft());
}

void GridWidget::inputMethodEvent(QInputMethodEvent* event) {
    const bool composes = !event->preeditString().isEmpty();
    if (composes && !composing_ && !editor_->isVisible()) {
        composing_ = true;
        input_.compositionStarted();
    }
    if (composing_ && editor_->isVisible()) {
        editor_->compose(event);
    } else {
        typeText(event->commitString());
    }
    if (!composes && composing_) {
        composing_ = false;
        // The input method may still hold the composition it has just committed, and a change of focus asks it
        // to commit what it holds: that text would arrive a second time. It is forgotten first.
        QGuiApplication::inputMethod()->reset();
        if (editor_->isVisible() && hasFocus())
            editor_->setFocus();
    }
}

QVariant GridWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (editor_->isVisible()) {
        const QVariant answer = editor_->inputMethodQuery(query);
        if (answer.typeId() == QMetaType::QRect || answer.typeId() == QMetaType::QRectF)
            return answer.toRectF().translated(editor_->mapTo(this, QPoint(0, 0)));
        return answer;
    }
    const QRect cell = cellRect(grid_.Col(), grid_.Row()).translated(viewport()->mapTo(this, QPoint(0, 0)));
    switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
    case Qt::ImInputItemClipRectangle:
        return QRectF(cell);
    case Qt::ImEnabled:
        return true;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void GridWidget::typeText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (editor_->isVisible()) {
            editor_->typeText(text.mid(i));
            return;
        }
        input_.type(text[i].unicode());
    }
}
void GridWidget::keyReleaseEvent(QKeyEvent* event) {
    input_.keyRelease(*event);
}

// Tab moves between cells, not out of the grid.
bool GridWidget::focusNextPrevChild(bool) {
    return false;
}

void GridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace qv::qt

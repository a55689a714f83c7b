/*
 * Keeps the view transform, the shown space and the state of a pick, and repaints everything from
 * them. During a pick a left press sets dragFrom_, moves update dragTo_, and the release turns the
 * drag into entities added to highlighted_. That list is both what is painted as picked and what
 * pickFinished hands out. Until a wheel turn or a pan clears fitPending_, zoomExtents keeps the
 * view fitted through resizes.
 */
#include "standin/app/drawing_view.h"

#include "standin/app/drawing_extents.h"
#include "standin/app/drawing_painter.h"
#include "standin/app/pick_geometry.h"
#include "standin/drawing/window_pick.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qv::standin {

namespace {

// Pixels the cursor may move between press and release for a click, and how near a click must come to an entity.
constexpr double kClickSlack = 4;
constexpr double kPickAperture = 4;
// One wheel notch zooms by this factor.
constexpr double kZoomPerNotch = 1.2;

ScreenPoint screenPoint(QPointF point) {
    return {point.x(), point.y()};
}

} // namespace

// The drawing is held by reference and must outlive the view.
DrawingView::DrawingView(const Drawing& drawing, QWidget* parent) : QWidget(parent), drawing_(drawing) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    transform_.setViewport(width(), height());
}

void DrawingView::zoomExtents() {
    fitPending_ = true;
    fitIfPending();
    update();
}

void DrawingView::showSpace(SpaceIndex space) {
    space_ = space;
    zoomExtents();
}

void DrawingView::fitIfPending() {
    if (!fitPending_)
        return;
    // fitPending_ stays set after a fit, which is what makes later resizes fit again. A space
    // without extents leaves the transform as it was.
    if (const auto extents = drawingExtents(drawing_, space_))
        transform_.fit(*extents);
}

void DrawingView::beginPick(Selectable selectable) {
    picking_ = true;
    selectable_ = std::move(selectable);
    highlighted_.clear();
    dragFrom_.reset();
    setFocus(Qt::OtherFocusReason);
    setCursor(Qt::CrossCursor);
    update();
}

void DrawingView::cancelPick() {
    if (!picking_)
        return;
    // Cleared before the signal goes out: a slot that calls cancelPick again stops at the guard
    // above, and one that asks picking() gets false.
    picking_ = false;
    highlighted_.clear();
    dragFrom_.reset();
    unsetCursor();
    update();
    emit pickCancelled();
}

void DrawingView::finishPick() {
    picking_ = false;
    dragFrom_.reset();
    unsetCursor();
    update();
    emit pickFinished(highlighted_);
}

void DrawingView::highlight(std::vector<EntityId> ids) {
    highlighted_ = std::move(ids);
    update();
}

void DrawingView::pickByGesture(QPoint from, QPoint to) {
    const ScreenPoint start = screenPoint(from), end = screenPoint(to);
    std::vector<EntityId> taken;
    // The kind is decided in pixels, as the slack is a screen distance; the entities are then
    // searched in drawing units.
    switch (pickKindOfDrag(start, end, kClickSlack)) {
    case PickKind::Point:
        // The aperture is converted to drawing units: 4 pixels at 2 pixels per unit reach 2 units.
        if (const auto id = pickAtPoint(drawing_, transform_.toDrawing(end), kPickAperture / transform_.scale(),
                                        selectable_, space_))
            taken.push_back(*id);
        break;
    case PickKind::Window:
        taken = pickByWindow(drawing_, boxSpanning(transform_.toDrawing(start), transform_.toDrawing(end)), space_);
        break;
    case PickKind::Crossing:
        taken = pickByCrossing(drawing_, boxSpanning(transform_.toDrawing(start), transform_.toDrawing(end)), space_);
        break;
    }
    // The window and crossing searches do not take selectable_, so it has to be passed on here.
    addToPick(highlighted_, taken, selectable_);
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawing(painter, drawing_, transform_, highlighted_, space_);
    // The same slack as in pickByGesture, so no band shows while a release would still count as a
    // click. The rectangle is normalized because a drag to the left or upwards has a negative
    // size.
    if (dragFrom_ && pickKindOfDrag(screenPoint(*dragFrom_), screenPoint(dragTo_), kClickSlack) != PickKind::Point)
        paintPickBand(painter, QRect(*dragFrom_, dragTo_).normalized(), dragTo_.x() < dragFrom_->x());
}

void DrawingView::resizeEvent(QResizeEvent*) {
    transform_.setViewport(width(), height());
    fitIfPending();
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 per wheel notch. Finer devices send parts of it: 60 is half a notch and zooms
    // by 1.2 to the power 0.5, about 1.095. A purely horizontal scroll gives 0 and leaves the fit
    // pending.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    fitPending_ = false;
    transform_.zoomAt(screenPoint(event->position()), std::pow(kZoomPerNotch, notches));
    update();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        panFrom_ = event->position().toPoint();
    } else if (picking_ && event->button() == Qt::LeftButton) {
        dragFrom_ = event->position().toPoint();
        // Without this a repaint before the first move would draw a band to the end of the
        // previous drag.
        dragTo_ = *dragFrom_;
    } else if (picking_ && event->button() == Qt::RightButton) {
        finishPick();
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (panFrom_) {
        fitPending_ = false;
        transform_.panBy(at.x() - panFrom_->x(), at.y() - panFrom_->y());
        // Moves the reference along, so that each event pans by the step since the last one and
        // not by the whole way again.
        panFrom_ = at;
        update();
    }
    if (dragFrom_) {
        dragTo_ = at;
        update();
    }
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        panFrom_.reset();
    } else if (event->button() == Qt::LeftButton && dragFrom_) {
        // Ending the pick by key in mid-drag resets dragFrom_, so the release that follows takes
        // nothing.
        pickByGesture(*dragFrom_, event->position().toPoint());
        dragFrom_.reset();
        update();
    }
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
    // Outside a pick, keys go to the base class, which leaves them for the parent widgets.
    if (!picking_) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishPick();
        break;
    case Qt::Key_Escape:
        cancelPick();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace qv::standin

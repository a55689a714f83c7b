#pragma once
// Shows one space of a drawing (the model, or a layout's paper space): pans with the middle button, zooms with the
// wheel about the cursor, and runs the on-screen pick (clicks, windows and crossings, highlighted as they are taken;
// Enter or a right click ends it, Escape cancels).
#include "standin/app/view_transform.h"
#include "standin/drawing/drawing.h"
#include "standin/drawing/window_pick.h"

#include <QPoint>
#include <QWidget>

#include <optional>
#include <vector>

namespace qv::standin {

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(const Drawing& drawing, QWidget* parent = nullptr);

    // Fits the space shown now, and again on every resize until the user moves the view.
    void zoomExtents();
    // Shows another space, fitted; its picks take only its entities.
    void showSpace(SpaceIndex space);
    SpaceIndex space() const { return space_; }
    const ViewTransform& transform() const { return transform_; }

    // Starts a pick of the entities for which selectable holds (all when it is empty).
    void beginPick(Selectable selectable = nullptr);
    bool picking() const { return picking_; }
    // Ends a running pick as cancelled.
    void cancelPick();
    // Shows a finished pick's entities as picked until the next pick begins.
    void highlight(std::vector<EntityId> ids);
    const std::vector<EntityId>& highlighted() const { return highlighted_; }

signals:
    void pickFinished(const std::vector<EntityId>& picked);
    void pickCancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickByGesture(QPoint from, QPoint to);
    void finishPick();
    void fitIfPending();

    const Drawing& drawing_;
    SpaceIndex space_ = kModelSpace;
    ViewTransform transform_;
    bool fitPending_ = false;
    std::optional<QPoint> panFrom_;
    bool picking_ = false;
    Selectable selectable_;
    std::optional<QPoint> dragFrom_;
    QPoint dragTo_;
    std::vector<EntityId> highlighted_;
};

} // namespace qv::standin

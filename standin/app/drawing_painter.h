#pragma once
// Paints the entities of one space of a drawing (the model, or the paper space of the layout shown), picked
// entities standing out, and the band of a pick in progress.
#include "standin/app/view_transform.h"
#include "standin/drawing/drawing.h"

#include <QRect>

#include <vector>

class QPainter;

namespace qv::standin {

void paintDrawing(QPainter& painter, const Drawing& drawing, const ViewTransform& transform,
                  const std::vector<EntityId>& highlighted, SpaceIndex space = kModelSpace);

// A window band is drawn solid, a crossing band dashed, as CAD programs tell them apart.
void paintPickBand(QPainter& painter, const QRect& band, bool crossing);

} // namespace qv::standin

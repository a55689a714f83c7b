#pragma once
// Paints a drawing on the model-space background, picked entities standing out, and the band of a pick in
// progress.
#include "standin/app/view_transform.h"
#include "standin/drawing/drawing.h"

#include <QRect>

#include <vector>

class QPainter;

namespace qv::standin {

void paintDrawing(QPainter& painter, const Drawing& drawing, const ViewTransform& transform,
                  const std::vector<EntityId>& highlighted);

// A window band is drawn solid, a crossing band dashed, as CAD programs tell them apart.
void paintPickBand(QPainter& painter, const QRect& band, bool crossing);

} // namespace qv::standin

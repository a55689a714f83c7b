/*
 * Decides what a click or a drag takes by testing the outlines of an entity's drawn shapes against
 * a point or a box. An outline holds runs of points, where a run of one point is a dot, and may
 * hold a four-cornered area. pickByCrossing goes through the entities forwards and collects those
 * that meet the box, while pickAtPoint goes backwards and stops at the first hit.
 */
#include "standin/app/pick_geometry.h"

#include "standin/drawing/drawn_shapes.h"

#include "standin/app/entity_outline.h"
#include "standin/drawing/bounds.h"
#include "standin/drawing/window_pick.h"

#include <algorithm>
#include <cmath>

namespace qv::standin {

namespace {

bool inside(const Box& box, DrawingPoint p) {
    return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

// Liang-Barsky: whether any part of the segment lies in the box.
bool segmentMeetsBox(DrawingPoint a, DrawingPoint b, const Box& box) {
    // enter and leave bound the stretch of the segment, from 0 at a to 1 at b, left by the sides
    // tested so far. From (-5, 5) to (15, 5) with a box from 0 to 10 on both axes, the left side
    // gives enter 0.25 and the right side leave 0.75, so the segment meets the box.
    double enter = 0, leave = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double step[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it misses if it lies beyond it, and otherwise
        // the side sets no limit. A segment of no length passes through here four times and so is
        // tested as a point.
        if (step[i] == 0) {
            if (room[i] < 0)
                return false;
            continue;
        }
        const double t = room[i] / step[i];
        if (step[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        // Equal values pass, so touching a single corner counts.
        if (enter > leave)
            return false;
    }
    return true;
}

double distanceToSegment(DrawingPoint p, DrawingPoint a, DrawingPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // The foot of the perpendicular, held between the two ends. A segment of no length takes t =
    // 0, which near relies on for runs of one point.
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// For a convex quadrilateral given in either turning direction; a degenerate one (an empty text) holds nothing.
bool insideQuad(const std::array<DrawingPoint, 4>& quad, DrawingPoint p) {
    bool anyLeft = false, anyRight = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const DrawingPoint a = quad[i], b = quad[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies; a point on the edge gives zero
        // and sets neither flag.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyLeft = anyLeft || cross > 0;
        anyRight = anyRight || cross < 0;
    }
    // Inside means the same side of the edges throughout, so exactly one flag is set.
    return anyLeft != anyRight;
}

bool touches(const Outline& outline, const Box& box) {
    for (const auto& run : outline.runs) {
        if (run.size() == 1 && inside(box, run.front()))
            return true;
        // Written as i + 1 < size, since size() - 1 would wrap around for an empty run.
        for (std::size_t i = 0; i + 1 < run.size(); ++i)
            if (segmentMeetsBox(run[i], run[i + 1], box))
                return true;
    }
    // Once no edge meets the box, the box lies wholly inside or wholly outside the area, so
    // testing one corner settles it.
    if (const auto& quad = outline.area) {
        for (std::size_t i = 0; i < 4; ++i)
            if (segmentMeetsBox((*quad)[i], (*quad)[(i + 1) % 4], box))
                return true;
        // A box lying within a large text touches it without meeting its edges.
        if (insideQuad(*quad, {box.minX, box.minY}))
            return true;
    }
    return false;
}

bool near(const Outline& outline, DrawingPoint point, double tolerance) {
    for (const auto& run : outline.runs) {
        if (run.size() == 1 && distanceToSegment(point, run.front(), run.front()) <= tolerance)
            return true;
        for (std::size_t i = 0; i + 1 < run.size(); ++i)
            if (distanceToSegment(point, run[i], run[i + 1]) <= tolerance)
                return true;
    }
    if (const auto& quad = outline.area) {
        // A point within the area is a hit however far it is from the edges.
        if (insideQuad(*quad, point))
            return true;
        for (std::size_t i = 0; i < 4; ++i)
            if (distanceToSegment(point, (*quad)[i], (*quad)[(i + 1) % 4]) <= tolerance)
                return true;
    }
    return false;
}

} // namespace

PickKind pickKindOfDrag(ScreenPoint from, ScreenPoint to, double threshold) {
    // With a threshold of 4, a move of 3 by 3 is a click but 3 by 5 is a drag.
    if (std::abs(to.x - from.x) < threshold && std::abs(to.y - from.y) < threshold)
        return PickKind::Point;
    return to.x >= from.x ? PickKind::Window : PickKind::Crossing;
}

Box boxSpanning(DrawingPoint a, DrawingPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<EntityId> pickByCrossing(const Drawing& drawing, const Box& crossing, SpaceIndex space) {
    std::vector<EntityId> picked;
    for (const Entity& entity : drawing.entities()) {
        if (!liveInSpace(entity, space))
            continue;
        const auto bounds = drawnBounds(drawing, entity);
        // An entity without bounds can still be taken by its shapes below.
        bool touched = bounds && crossing.contains(*bounds);
        for (const Shape& shape : drawnShapes(drawing, entity))
            touched = touched || touches(outlineOf(shape), crossing);
        if (touched)
            picked.push_back(entity.id);
    }
    return picked;
}

std::optional<EntityId> pickAtPoint(const Drawing& drawing, DrawingPoint point, double tolerance,
                                    const Selectable& selectable, SpaceIndex space) {
    const auto& entities = drawing.entities();
    // The selectable test comes before the shapes are built, so a refused entity costs no outline
    // work and does not hide one beneath it.
    for (auto entity = entities.rbegin(); entity != entities.rend(); ++entity)
        if (liveInSpace(*entity, space) && (!selectable || selectable(entity->id)))
            for (const Shape& shape : drawnShapes(drawing, *entity))
                if (near(outlineOf(shape), point, tolerance))
                    return entity->id;
    return std::nullopt;
}

} // namespace qv::standin

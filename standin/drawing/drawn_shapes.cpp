/*
 * Turns an entity into the shapes drawn for it, and works out the box around them. A block
 * reference is expanded recursively: each level combines its own placement with the one around it,
 * moves the block's members by the result and appends them to one shared list. Tables are split
 * into pieces, and any other entity gives its single stored shape. The drawing itself is only
 * read, as the placements are applied to copies.
 */
#include "standin/drawing/drawn_shapes.h"

#include "base/block_placement.h"

#include "standin/drawing/block_table.h"
#include "standin/drawing/table_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::standin {

namespace {

// References nested deeper than this draw nothing more: a block inside itself would never end.
constexpr int kDeepestNesting = 16;

TextShape placedText(TextShape text, const BlockPlacement& placement) {
    text.insertion = placement.apply(text.insertion);
    text.alignmentPoint = placement.apply(text.alignmentPoint);
    text.rotation += placement.degrees;
    text.height *= placement.scale;
    return text;
}

class Expander {
public:
    Expander(const BlockTable* table, std::vector<Shape>& out) : table_(table), out_(out) {}

    // The depth is 0 for the reference being drawn and grows by one for each reference inside it.
    void reference(const InsertShape& insert, const BlockPlacement& outer, int depth) {
        // Attributes already lie in the coordinates around the reference, so they take the outer
        // placement, not the block's. Coming first, they are drawn even when the block is not
        // found.
        for (const AttributeShape& attribute : insert.attributes)
            if (!attribute.invisible)
                out_.push_back(placedText(attribute.text, outer));
        const BlockDefinition* block = table_ ? table_->find(insert.block) : nullptr;
        // A block still being expanded further up is skipped, which stops a block that contains
        // itself, directly or through others.
        if (!block || depth > kDeepestNesting || std::find(open_.begin(), open_.end(), block) != open_.end())
            return;
        // BlockPlacement takes radians, so a rotation of 90 degrees is passed as pi / 2.
        const BlockPlacement placement =
            BlockPlacement::of(insert.insertion, insert.xScale, insert.yScale, insert.zScale,
                               insert.rotation * std::numbers::pi / 180, block->base)
                .within(outer);
        open_.push_back(block);
        for (EntityId id : block->members)
            if (const Entity* member = table_->entities.find(id))
                place(table_->entities.shape(*member), placement, depth);
        // Removed again so that a later reference to the same block beside this one is still
        // drawn.
        open_.pop_back();
    }

private:
    void place(Shape shape, const BlockPlacement& p, int depth) {
        if (auto* line = std::get_if<LineShape>(&shape)) {
            line->start = p.apply(line->start);
            line->end = p.apply(line->end);
        } else if (auto* polyline = std::get_if<PolylineShape>(&shape)) {
            // The coordinates are x, y pairs without z; an odd number left at the end is not
            // touched.
            for (std::size_t i = 0; i + 1 < polyline->coordinates.size(); i += 2) {
                const Point q = p.apply({polyline->coordinates[i], polyline->coordinates[i + 1], 0});
                polyline->coordinates[i] = q[0];
                polyline->coordinates[i + 1] = q[1];
            }
            // The sign of a bulge tells to which side the segment curves, and mirroring swaps the
            // sides.
            if (p.mirrors())
                for (double& bulge : polyline->bulges)
                    bulge = -bulge;
        } else if (auto* text = std::get_if<TextShape>(&shape)) {
            *text = placedText(*text, p);
        } else if (auto* mtext = std::get_if<MTextShape>(&shape)) {
            mtext->insertion = p.apply(mtext->insertion);
            mtext->rotation += p.degrees;
            mtext->height *= p.scale;
            mtext->width *= p.scale;
        } else if (auto* circle = std::get_if<CircleShape>(&shape)) {
            circle->center = p.apply(circle->center);
            circle->radius *= p.scale;
        } else if (auto* arc = std::get_if<ArcShape>(&shape)) {
            arc->center = p.apply(arc->center);
            arc->radius *= p.scale;
            arc->startAngle += p.degrees;
            arc->endAngle += p.degrees;
        } else if (const auto* nested = std::get_if<InsertShape>(&shape)) {
            // The nested reference appends its own pieces, so there is nothing left to add for it
            // here.
            reference(*nested, p, depth + 1);
            return;
        } else {
            return;
        }
        out_.push_back(std::move(shape));
    }

    const BlockTable* table_;
    std::vector<Shape>& out_;
    std::vector<const BlockDefinition*> open_;
};

} // namespace

std::vector<Shape> insertShapes(const Drawing& drawing, const Entity& insert) {
    std::vector<Shape> shapes;
    if (insert.kind != ShapeKind::Insert || !insert.live())
        return shapes;
    Expander(drawing.blocks.get(), shapes).reference(drawing.insert(insert), BlockPlacement{}, 0);
    return shapes;
}

std::vector<Shape> drawnShapes(const Drawing& drawing, const Entity& entity) {
    if (entity.kind == ShapeKind::Insert)
        return insertShapes(drawing, entity);
    if (const TableShape* table = drawing.table(entity.id))
        return tablePieces(*table);
    return {drawing.shape(entity)};
}

// An entity that draws as its one stored shape is measured directly, without building a list.
std::optional<Box> drawnBounds(const Drawing& drawing, const Entity& entity) {
    if (entity.kind != ShapeKind::Insert && !drawing.table(entity.id))
        return boundsOf(drawing.shape(entity));
    // Stays empty until a piece has bounds, so a reference that draws nothing gives no box rather
    // than one at the origin.
    std::optional<Box> all;
    for (const Shape& shape : drawnShapes(drawing, entity))
        if (const auto box = boundsOf(shape))
            all = all ? Box{std::min(all->minX, box->minX), std::min(all->minY, box->minY),
                            std::max(all->maxX, box->maxX), std::max(all->maxY, box->maxY)}
                      : *box;
    return all;
}

} // namespace qv::standin

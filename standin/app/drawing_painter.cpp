/*
 * Erases the viewport and paints the entities live in one space, in the order the drawing lists
 * them. Inserts and entities with a table are first broken up by drawnShapes; the others are
 * painted from their own shape. Each shape then ends either as text stretched into its TextFrame
 * or as polylines from outlineOf. The band of a running pick goes over the finished picture, so
 * paintPickBand has to come after paintDrawing, whose fill would cover it.
 */
#include "standin/app/drawing_painter.h"

#include "standin/app/entity_outline.h"
#include "standin/drawing/drawn_shapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <unordered_set>

namespace qv::standin {

namespace {

const QColor kBackground(33, 40, 48);
const QColor kInk(225, 230, 235);
const QColor kPicked(255, 196, 0);

// Texts are laid out at this size and scaled to their height on screen, so that tiny or huge zooms keep
// the glyph shapes of a normal size.
constexpr double kLayoutPixels = 100;
// Below this many pixels a text is a smear; it is left out.
constexpr double kSmallestTextPixels = 1;

QFont textFont() {
    QFont font;
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(static_cast<int>(kLayoutPixels));
    return font;
}

QPointF toScreen(const ViewTransform& transform, DrawingPoint point) {
    const ScreenPoint screen = transform.toScreen(point);
    return {screen.x, screen.y};
}

// Gives an empty string for a shape that is not a TextShape, which paintText then skips.
QString textOf(const Shape& shape) {
    const UString* value = nullptr;
    if (const auto* text = std::get_if<TextShape>(&shape))
        value = &text->value;
    return value ? QString::fromUtf16(value->data(), static_cast<qsizetype>(value->size())) : QString();
}

// The em of the font is the text's height, and the string is stretched to the width the drawing gives it, which
// is also the box a pick tests.
void paintText(QPainter& painter, const ViewTransform& transform, const QFont& font, const TextFrame& frame,
               const QString& text) {
    const double heightPixels = frame.height * transform.scale();
    if (heightPixels < kSmallestTextPixels || text.isEmpty())
        return;
    // Measured at the layout size, before any scaling; a string without any advance would make the
    // division below fail.
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= 0)
        return;
    const double widthPixels = frame.width * transform.scale();
    painter.save();
    painter.setFont(font);
    painter.translate(toScreen(transform, frame.origin));
    // Frame angles run counter-clockwise while QPainter turns clockwise on a screen whose y points
    // down, hence the minus. Scaling comes after the turn so that it stretches along the text's
    // own axes.
    painter.rotate(-frame.degrees);
    // At 4 pixels per unit a frame 10 wide and 2.5 high covers 40 by 10 pixels; a string of
    // natural width 200 is scaled by 0.2 across and 0.1 up. A frame without width falls back to
    // the height's factor and keeps the font's proportions.
    painter.scale(widthPixels > 0 ? widthPixels / natural : heightPixels / kLayoutPixels, heightPixels / kLayoutPixels);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

QString toQString(const UString& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void paintShape(QPainter& painter, const ViewTransform& transform, const QFont& font, const Shape& shape) {
    // Has to come before the textFrameOf test: that also returns a frame for an MTEXT, the box of
    // all its lines, and textOf has no string for it.
    if (const auto* mtext = std::get_if<MTextShape>(&shape)) {
        for (const FramedLine& line : paragraphLines(*mtext))
            paintText(painter, transform, font, line.frame, toQString(line.text));
        return;
    }
    if (const auto frame = textFrameOf(shape)) {
        paintText(painter, transform, font, *frame, textOf(shape));
        return;
    }
    for (const auto& run : outlineOf(shape).runs) {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(run.size()));
        for (const DrawingPoint& point : run)
            polygon.append(toScreen(transform, point));
        // drawPolyline does not join the last point to the first, so closed outlines bring their
        // closing point in the run.
        painter.drawPolyline(polygon);
    }
}

} // namespace

void paintDrawing(QPainter& painter, const Drawing& drawing, const ViewTransform& transform,
                  const std::vector<EntityId>& highlighted, SpaceIndex space) {
    painter.fillRect(QRectF(0, 0, transform.viewportWidth(), transform.viewportHeight()), kBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const std::unordered_set<EntityId> picked(highlighted.begin(), highlighted.end());
    // Points are already in screen pixels when lines are drawn, so pen widths stay the same at
    // every zoom.
    const QPen ink(kInk, 1);
    const QPen pickedPen(kPicked, 2, Qt::DashLine);
    const QFont font = textFont();
    for (const Entity& entity : drawing.entities()) {
        if (!liveInSpace(entity, space))
            continue;
        // The test is on the entity's id, so all shapes of a picked insert or table stand out
        // together.
        const bool isPicked = picked.contains(entity.id);
        painter.setPen(isPicked ? pickedPen : ink);
        if (entity.kind == ShapeKind::Insert || drawing.table(entity.id))
            for (const Shape& shape : drawnShapes(drawing, entity))
                paintShape(painter, transform, font, shape);
        else
            paintShape(painter, transform, font, drawing.shape(entity));
    }
}

void paintPickBand(QPainter& painter, const QRect& band, bool crossing) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor edge = crossing ? QColor(80, 200, 120) : QColor(90, 150, 255);
    QColor fill = edge;
    // 40 of 255 leaves the entities under the band visible.
    fill.setAlpha(40);
    painter.setPen(QPen(edge, 1, crossing ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(fill);
    painter.drawRect(band);
}

} // namespace qv::standin

/*
 * Reduces shapes to what a view can draw and a pick can test: runs of straight pieces for lines,
 * polylines, circles and arcs, and an upright or turned box for texts. Arcs and bulges both go
 * through addArc, so they share one chord density. Text frames are built from estimated widths,
 * with offsets laid out unrotated around the insertion point and then turned about it.
 * paragraphLines splits an MTEXT into lines using the same estimated box as its overall frame.
 */
#include "standin/app/entity_outline.h"

#include "base/text_extent.h"
#include "host/mtext_content.h"

#include "standin/drawing/bounds.h"
#include "standin/drawing/text_alignment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::standin {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Chords per full turn: smooth at any zoom a table drawing is looked at.
constexpr int kChordsPerTurn = 72;

// Moves along the direction of the angle and up at right angles to it: at 90 degrees, 10 along and
// 0 up ends 10 above the origin.
DrawingPoint turned(DrawingPoint origin, double degrees, double along, double up) {
    const double a = degrees * kRadiansPerDegree;
    return {origin.x + along * std::cos(a) - up * std::sin(a), origin.y + along * std::sin(a) + up * std::cos(a)};
}

void addArc(std::vector<DrawingPoint>& run, DrawingPoint centre, double radius, double fromRadians,
            double sweepRadians) {
    // A quarter turn gets 18 chords and so 19 points. At least two chords are kept, however small
    // the sweep; its sign gives the direction.
    const int chords =
        std::max(2, static_cast<int>(std::ceil(std::abs(sweepRadians) / (2 * std::numbers::pi) * kChordsPerTurn)));
    for (int i = 0; i <= chords; ++i) {
        const double a = fromRadians + sweepRadians * i / chords;
        run.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

// A polyline segment from p to q that bulges by b (the tangent of a quarter of its arc's angle, positive
// counter-clockwise) as chords, without its first point.
void addBulge(std::vector<DrawingPoint>& run, DrawingPoint p, DrawingPoint q, double bulge) {
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    // Coincident points have no direction, and the normal below would divide by zero.
    if (bulge == 0 || chord == 0) {
        run.push_back(q);
        return;
    }
    // From (0,0) to (2,0) with bulge 1 the sweep is a half turn, the radius 1 and the centre
    // (1,0); the arc runs counter-clockwise through (1,-1). Beyond a half turn the cosine below
    // turns negative and moves the centre to the other side of the chord.
    const double sweep = 4 * std::atan(bulge);
    const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
    // The centre lies off the chord's midpoint, to the left for a counter-clockwise arc.
    const double toCentre = radius * std::cos(sweep / 2) * (bulge > 0 ? 1 : -1);
    const DrawingPoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const double nx = -(q.y - p.y) / chord, ny = (q.x - p.x) / chord;
    const DrawingPoint centre{mid.x + nx * toCentre, mid.y + ny * toCentre};
    std::vector<DrawingPoint> arc;
    addArc(arc, centre, radius, std::atan2(p.y - centre.y, p.x - centre.x), sweep);
    // The computed end is off by rounding; the exact vertex keeps the next segment joined to this
    // one.
    arc.back() = q;
    // The first point is p, which the run already ends with.
    run.insert(run.end(), arc.begin() + 1, arc.end());
}

std::vector<DrawingPoint> polylineRun(const PolylineShape& polyline) {
    std::vector<DrawingPoint> run;
    // Coordinates come as x, y pairs; an odd one left at the end is ignored.
    const std::size_t count = polyline.coordinates.size() / 2;
    if (count == 0)
        return run;
    auto vertex = [&](std::size_t i) {
        return DrawingPoint{polyline.coordinates[2 * i], polyline.coordinates[2 * i + 1]};
    };
    // The list of bulges may be shorter than that of the vertices; segments without one are
    // straight.
    auto bulge = [&](std::size_t i) { return i < polyline.bulges.size() ? polyline.bulges[i] : 0.0; };
    run.push_back(vertex(0));
    for (std::size_t i = 0; i + 1 < count; ++i)
        addBulge(run, vertex(i), vertex(i + 1), bulge(i));
    // The closing segment takes the last vertex's bulge. A single vertex has nothing to close and
    // stays one point.
    if (polyline.closed && count > 1)
        addBulge(run, vertex(count - 1), vertex(0), bulge(count - 1));
    return run;
}

TextFrame textFrame(const TextShape& text) {
    const int code = alignmentCode(text.horizontal, text.vertical);
    const DrawingPoint insertion{text.insertion[0], text.insertion[1]};
    if (code == 3 || code == 5) {
        // Aligned and fit texts are stretched between their two points whatever their characters.
        const double dx = text.alignmentPoint[0] - text.insertion[0], dy = text.alignmentPoint[1] - text.insertion[1];
        // From (0,0) to (3,4) this gives width 5 at about 53.13 degrees; the text's own rotation
        // is not used.
        return {insertion, std::atan2(dy, dx) / kRadiansPerDegree, std::hypot(dx, dy), text.height};
    }
    const double width = estimatedTextWidth(text.value, text.height);
    if (!placedByAlignmentPoint(code))
        return {insertion, text.rotation, width, text.height};
    const Point start = baselineStart(text);
    return {{start[0], start[1]}, text.rotation, width, text.height};
}

TextFrame mtextFrame(const MTextShape& text) {
    const auto box = estimatedParagraphBox(host::DecodeMText(text.content), text.height, text.attachment, 0, 0);
    const DrawingPoint insertion{text.insertion[0], text.insertion[1]};
    // The box is taken around (0,0) as left, bottom, right, top; its lower left corner is turned
    // into place and becomes the frame's origin.
    return {turned(insertion, text.rotation, box[0], box[1]), text.rotation, box[2] - box[0], box[3] - box[1]};
}

} // namespace

std::vector<FramedLine> paragraphLines(const MTextShape& text) {
    const UString shown = host::DecodeMText(text.content);
    const auto box = estimatedParagraphBox(shown, text.height, text.attachment, 0, 0);
    // Attachments count 1 to 9 in rows of three, so the remainder is the column: 5 gives 1,
    // centred, and 6 gives 2, right. Each line is then shifted left by half its own width per
    // column.
    const int column = (std::clamp(text.attachment, 1, 9) - 1) % 3;
    const DrawingPoint insertion{text.insertion[0], text.insertion[1]};
    std::vector<FramedLine> lines;
    // The first baseline lies one text height below the top of the box.
    double baseline = box[3] - text.height;
    for (std::size_t begin = 0;;) {
        // Without a further line break find gives npos, which min turns into the end of the text.
        // An empty text still yields one empty line, and so does the end of a text after a final
        // break.
        const std::size_t end = std::min(shown.find(u'\n', begin), shown.size());
        UString line = shown.substr(begin, end - begin);
        const double width = estimatedTextWidth(line, text.height);
        lines.push_back(
            {{turned(insertion, text.rotation, -column * 0.5 * width, baseline), text.rotation, width, text.height},
             std::move(line)});
        if (end == shown.size())
            break;
        begin = end + 1;
        // Baselines are 5/3 of the height apart: 5 units for a height of 3.
        baseline -= text.height * 5.0 / 3.0;
    }
    return lines;
}

std::array<DrawingPoint, 4> TextFrame::corners() const {
    // Goes round from the start of the baseline, so that neighbours in the array are joined by an
    // edge.
    return {origin, turned(origin, degrees, width, 0), turned(origin, degrees, width, height),
            turned(origin, degrees, 0, height)};
}

std::optional<TextFrame> textFrameOf(const Shape& shape) {
    if (const auto* text = std::get_if<TextShape>(&shape))
        return textFrame(*text);
    if (const auto* mtext = std::get_if<MTextShape>(&shape))
        return mtextFrame(*mtext);
    return std::nullopt;
}

Outline outlineOf(const Shape& shape) {
    // Stays empty for a shape that none of the branches below handles.
    Outline outline;
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        outline.runs.push_back({{line->start[0], line->start[1]}, {line->end[0], line->end[1]}});
    } else if (const auto* polyline = std::get_if<PolylineShape>(&shape)) {
        outline.runs.push_back(polylineRun(*polyline));
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        outline.runs.emplace_back();
        addArc(outline.runs.back(), {circle->center[0], circle->center[1]}, circle->radius, 0, 2 * std::numbers::pi);
    } else if (const auto* arc = std::get_if<ArcShape>(&shape)) {
        // From 350 to 10 degrees fmod gives -340, and adding 360 makes the sweep 20. Equal angles
        // give 0 and so become a full circle.
        double sweep = std::fmod(arc->endAngle - arc->startAngle, 360.0);
        if (sweep <= 0)
            sweep += 360.0;
        outline.runs.emplace_back();
        addArc(outline.runs.back(), {arc->center[0], arc->center[1]}, arc->radius, arc->startAngle * kRadiansPerDegree,
               sweep * kRadiansPerDegree);
    } else if (const auto frame = textFrameOf(shape)) {
        outline.area = frame->corners();
    }
    return outline;
}

} // namespace qv::standin

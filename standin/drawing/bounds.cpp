#include "standin/drawing/bounds.h"

#include "standin/drawing/text_alignment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::standin {

namespace {

bool isFullWidth(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0xD800 && c <= 0xDBFF);
}

class BoxBuilder {
public:
    void add(double x, double y) {
        if (empty_) {
            box_ = {x, y, x, y};
            empty_ = false;
            return;
        }
        box_.minX = std::min(box_.minX, x);
        box_.minY = std::min(box_.minY, y);
        box_.maxX = std::max(box_.maxX, x);
        box_.maxY = std::max(box_.maxY, y);
    }
    std::optional<Box> result() const { return empty_ ? std::nullopt : std::optional<Box>(box_); }

private:
    Box box_;
    bool empty_ = true;
};

// The rectangle from (left, bottom) to (right, top) in a frame turned by degrees about the origin point.
void addTurnedRect(BoxBuilder& builder, const Point& origin, double degrees, double left, double bottom, double right,
                   double top) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (double x : {left, right})
        for (double y : {bottom, top})
            builder.add(origin[0] + x * c - y * s, origin[1] + x * s + y * c);
}

// Shares of the width left of a text's anchor and of the height below it.
struct AnchorOffset {
    double across = 0;
    double up = 0;
};

AnchorOffset anchorOffset(int code) {
    AnchorOffset offset;
    if (code == 1 || code == 4 || code == 7 || code == 10 || code == 13)
        offset.across = 0.5;
    else if (code == 2 || code == 8 || code == 11 || code == 14)
        offset.across = 1;
    if (code == 4 || (code >= 9 && code <= 11))
        offset.up = 0.5;
    else if (code >= 6 && code <= 8)
        offset.up = 1;
    return offset;
}

std::optional<Box> textBounds(const TextShape& text) {
    BoxBuilder builder;
    const double width = estimatedTextWidth(text.value, text.height);
    const int code = alignmentCode(text.horizontal, text.vertical);
    if (code == 3 || code == 5) {
        // Aligned and fit texts run from the insertion point to the alignment point.
        const double dx = text.alignmentPoint[0] - text.insertion[0];
        const double dy = text.alignmentPoint[1] - text.insertion[1];
        const double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        addTurnedRect(builder, text.insertion, degrees, 0, 0, std::hypot(dx, dy), text.height);
        return builder.result();
    }
    const auto [across, up] = anchorOffset(code);
    const Point& anchor = code == 0 ? text.insertion : text.alignmentPoint;
    addTurnedRect(builder, anchor, text.rotation, -across * width, -up * text.height, (1 - across) * width,
                  (1 - up) * text.height);
    return builder.result();
}

std::optional<Box> mtextBounds(const MTextShape& text) {
    BoxBuilder builder;
    const double width = text.width > 0 ? text.width : estimatedTextWidth(text.firstLine, text.height);
    const int column = (text.attachment - 1) % 3, row = (text.attachment - 1) / 3;
    const double across = column * 0.5, down = row * 0.5;
    addTurnedRect(builder, text.insertion, text.rotation, -across * width, (down - 1) * text.height,
                  (1 - across) * width, down * text.height);
    return builder.result();
}

} // namespace

Point baselineStart(const TextShape& text) {
    const auto [across, up] = anchorOffset(alignmentCode(text.horizontal, text.vertical));
    const double x = -across * estimatedTextWidth(text.value, text.height), y = -up * text.height;
    const double a = text.rotation * std::numbers::pi / 180.0;
    const Point& anchor = text.alignmentPoint;
    return {anchor[0] + x * std::cos(a) - y * std::sin(a), anchor[1] + x * std::sin(a) + y * std::cos(a), anchor[2]};
}

double estimatedTextWidth(std::u16string_view text, double height) {
    double units = 0;
    for (char16_t c : text)
        if (c < 0xDC00 || c > 0xDFFF)
            units += isFullWidth(c) ? 1.0 : 0.6;
    return units * height;
}

std::optional<Box> boundsOf(const Shape& shape) {
    BoxBuilder builder;
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        builder.add(line->start[0], line->start[1]);
        builder.add(line->end[0], line->end[1]);
    } else if (const auto* polyline = std::get_if<PolylineShape>(&shape)) {
        for (std::size_t i = 0; i + 1 < polyline->coordinates.size(); i += 2)
            builder.add(polyline->coordinates[i], polyline->coordinates[i + 1]);
    } else if (const auto* text = std::get_if<TextShape>(&shape)) {
        return textBounds(*text);
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        builder.add(circle->center[0] - circle->radius, circle->center[1] - circle->radius);
        builder.add(circle->center[0] + circle->radius, circle->center[1] + circle->radius);
    } else if (const auto* arc = std::get_if<ArcShape>(&shape)) {
        builder.add(arc->center[0] - arc->radius, arc->center[1] - arc->radius);
        builder.add(arc->center[0] + arc->radius, arc->center[1] + arc->radius);
    } else if (const auto* mtext = std::get_if<MTextShape>(&shape)) {
        return mtextBounds(*mtext);
    }
    return builder.result();
}

} // namespace qv::standin

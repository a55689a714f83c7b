#pragma once
// One entity of a drawing: its id, where its tags lie in the file it was read from, and what the host knows of it.
// LINE, LWPOLYLINE and TEXT are modelled fully; POLYLINE, CIRCLE, ARC and MTEXT only as far as a view draws them;
// every other entity is carried as its tags alone.
#include "base/geometry.h"
#include "base/ustring.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace qv::standin {

using EntityId = std::int64_t;
// An index into the drawing's table of names (entity types, layers, text styles).
using NameIndex = std::uint32_t;

// Byte range of an entity's tags (a compound entity with its vertices or attributes and SEQEND) in the source.
struct SourceSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct LineShape {
    Point start{};
    Point end{};
};

// LWPOLYLINE and the vertices of a 2D POLYLINE.
struct PolylineShape {
    std::vector<double> coordinates; // x0, y0, x1, y1, ...
    std::vector<double> bulges;      // one per vertex: tan(arc angle / 4) of the segment it begins; 0 when straight
    bool closed = false;
};

struct TextShape {
    UString value;
    double height = 0;
    double rotation = 0; // degrees
    NameIndex style = 0;
    // Small, as a large drawing holds many texts; the reader puts a value beyond this range at its nearest end,
    // which lies outside the DXF range as the value did.
    std::int16_t horizontal = 0; // DXF group 72
    std::int16_t vertical = 0;   // DXF group 73
    Point insertion{};           // group 10
    Point alignmentPoint{};      // group 11
};

struct CircleShape {
    Point center{};
    double radius = 0;
};

struct ArcShape {
    Point center{};
    double radius = 0;
    double startAngle = 0; // degrees
    double endAngle = 0;
};

// A paragraph text, drawn as its box or its first line.
struct MTextShape {
    Point insertion{};
    double height = 0;
    double width = 0;    // reference rectangle width; 0 when the text is not wrapped
    double rotation = 0; // degrees
    int attachment = 1;  // 1 top-left ... 9 bottom-right
    UString firstLine;
};

using Shape = std::variant<std::monostate, LineShape, PolylineShape, TextShape, CircleShape, ArcShape, MTextShape>;

struct Entity {
    EntityId id = 0;
    std::uint64_t handle = 0;
    bool hasHandle = false;
    bool paperSpace = false;
    bool added = false;   // made by a copy, not read from the file
    bool changed = false; // a property differs from the file
    bool erased = false;
    NameIndex type = 0; // DXF type name, e.g. "LINE"
    NameIndex layer = 0;
    // Where the entity's tags are; for a copy, the tags of the entity it was copied from.
    SourceSpan source;
    Shape shape;

    bool live() const { return !erased; }
};

} // namespace qv::standin

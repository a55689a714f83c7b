#pragma once
// One entity of a drawing: its id, where its tags lie in the file it was read from, and what the host knows of it.
// LINE, LWPOLYLINE, TEXT, MTEXT and INSERT (with its attributes) are modelled fully; POLYLINE, CIRCLE and ARC only as
// far as a view draws them; every other entity is carried as its tags alone. A large drawing holds hundreds of
// thousands of entities, so an entity is a small record and the drawing keeps its shape (Drawing::shape gives it
// whole).
#include "base/geometry.h"
#include "base/ustring.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace qv::standin {

using EntityId = std::int64_t;
// An index into the drawing's table of names (entity types, layers, text styles).
using NameIndex = std::uint32_t;
// Which space an entity is drawn in: the model, or one of the drawing's paper spaces (Drawing::paperSpaces).
using SpaceIndex = std::uint16_t;
inline constexpr SpaceIndex kModelSpace = 0;
// The paper space of the layout the drawing was saved in: its entities lie in ENTITIES with group 67 = 1.
inline constexpr SpaceIndex kActivePaperSpace = 1;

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
    // The reader puts a value beyond this range at its nearest end, which lies outside the DXF range as the value
    // did.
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

// A paragraph text: its content keeps its formatting codes, as the file has it.
struct MTextShape {
    Point insertion{};
    double height = 0;
    double width = 0;    // reference rectangle width; 0 when the text is not wrapped
    double rotation = 0; // degrees
    int attachment = 1;  // 1 top-left ... 9 bottom-right
    UString content;
};

// An attribute of a block reference (ATTRIB): a text in world coordinates with a tag. Its id is its handle, so that
// the automation model reaches it as an object of its own.
struct AttributeShape {
    EntityId id = 0; // 0 for one that cannot be reached (a copy's)
    UString tag;
    TextShape text;
    bool invisible = false; // flag 1 of group 70
};

// A block reference (INSERT): the block's entities moved from its base point to the insertion point, scaled and
// turned; its attributes follow it in the file up to its SEQEND.
struct InsertShape {
    UString block;
    Point insertion{};
    double xScale = 1, yScale = 1, zScale = 1;
    double rotation = 0; // degrees
    std::vector<AttributeShape> attributes;
};

using Shape =
    std::variant<std::monostate, LineShape, PolylineShape, TextShape, CircleShape, ArcShape, MTextShape, InsertShape>;

// Which of the shapes an entity has: one kind for each modelled DXF type, so that the kind gives the type name.
enum class ShapeKind : std::uint8_t { None, Line, LWPolyline, Polyline, Text, Circle, Arc, MText, Insert };

struct Entity {
    EntityId id = 0;
    // Offsets into a file held in memory: 48 bits reach beyond any address space.
    std::uint64_t sourceBegin : 48 = 0;
    ShapeKind kind : 8 = ShapeKind::None;
    bool hasHandle : 1 = false;
    bool paperSpace : 1 = false;
    bool added : 1 = false;   // made by a copy, not read from the file
    bool changed : 1 = false; // a property differs from the file
    bool erased : 1 = false;
    // A point of the shape has a z other than 0; the drawing keeps those apart, as few drawings have any.
    bool raised : 1 = false;
    // Its tags lie in a paper space's block definition in BLOCKS, not in ENTITIES: a copy goes into that block.
    bool inBlock : 1 = false;
    std::uint64_t sourceEnd : 48 = 0;
    std::uint64_t space : 16 = kModelSpace;
    NameIndex layer = 0;
    // Where the drawing keeps the shape among those of its kind; the type name for an entity without a shape.
    std::uint32_t slot = 0;

    // Where the entity's tags are; for a copy, the tags of the entity it was copied from.
    SourceSpan source() const { return {sourceBegin, sourceEnd}; }
    void setSource(SourceSpan span) {
        sourceBegin = span.begin;
        sourceEnd = span.end;
    }
    bool live() const { return !erased; }
};
// The drawing holds one for each entity of the file: its size counts.
static_assert(sizeof(Entity) == 32);

} // namespace qv::standin

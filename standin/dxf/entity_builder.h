#pragma once
// Gathers the tags of one entity of the ENTITIES section (with the vertices and SEQEND of a POLYLINE, the
// attributes of an INSERT) and makes the model's entity of them. Each kind the model knows has a routine of its
// own that reads the groups it uses; every other kind is kept as its tags alone.
#include "standin/drawing/drawing.h"
#include "standin/dxf/tag_cursor.h"
#include "standin/dxf/text_codec.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace qv::standin {

class EntityBuilder {
public:
    // Every handle the entities use, of sub-entities and dimension styles too, raises largestHandle.
    EntityBuilder(Drawing& drawing, const TextCodec& codec, const std::string& file, std::size_t fileSize,
                  std::uint64_t& largestHandle)
        : drawing_(drawing), codec_(codec), file_(file), fileSize_(fileSize), largestHandle_(largestHandle) {}

    // The entities finished from now on lie in the block of this paper space; without it, in ENTITIES, where group
    // 67 puts an entity in the active paper space.
    void placeInBlockOf(SpaceIndex space) { blockSpace_ = space; }

    bool open() const { return open_; }
    // Whether a tag of this type continues the open entity instead of beginning one.
    bool continuesWith(std::string_view type) const;

    void begin(std::string_view type, const Tag& tag);
    void feed(const Tag& tag);
    // Adds the gathered entity to the drawing; its tags end where the next tag begins.
    void finish(std::size_t end);

private:
    using Routine = void (EntityBuilder::*)(const Tag&);

    double number(const Tag& tag) const;
    long long integer(const Tag& tag) const;
    std::int16_t justification(const Tag& tag) const;
    void checkVertexCount(const Tag& tag) const;
    // Entities share few type, layer and style names: looking them up by their bytes spares decoding them.
    NameIndex name(std::string_view raw);
    // The names an entity has when its tags give none.
    NameIndex defaultLayer();
    NameIndex defaultTextStyle();
    void readHandle(const Tag& tag);
    // Puts a coordinate of the point whose x has the group code firstCode; false when the tag is none of it.
    bool readPoint(Point& point, int firstCode, const Tag& tag) const;

    void readLine(const Tag& tag);
    void readLWPolyline(const Tag& tag);
    void readPolyline(const Tag& tag);
    void readVertex(const Tag& tag);
    void readText(const Tag& tag);
    void readCircle(const Tag& tag);
    void readArc(const Tag& tag);
    void readMText(const Tag& tag);
    void readInsert(const Tag& tag);
    void readAttribute(const Tag& tag);
    void readNothing(const Tag&) {}

    void beginSubEntity(std::string_view type);
    void commitVertex();
    void commitAttribute();
    // Gives the drawing the open entity with what it has read.
    void add();
    void addText();

    Drawing& drawing_;
    const TextCodec& codec_;
    const std::string& file_;
    std::size_t fileSize_;
    std::uint64_t& largestHandle_;

    std::optional<SpaceIndex> blockSpace_;
    bool open_ = false;
    bool insert_ = false; // an INSERT, which its attributes continue
    Routine readMain_ = &EntityBuilder::readNothing;
    Entity entity_;
    NameIndex type_ = 0;
    std::uint64_t handle_ = 0;

    // The sub-entity of a POLYLINE or INSERT being read.
    bool inSubEntity_ = false;
    bool subEntityIsVertex_ = false;
    bool subEntityIsAttribute_ = false;
    bool sequenceEnded_ = false;
    Point vertex_{};
    int vertexFlags_ = 0;
    double vertexBulge_ = 0;

    // What the open entity has read, by kind.
    LineShape line_;
    PolylineShape polyline_;
    int polylineFlags_ = 0;
    TextShape text_;
    SourceSpan textValue_;
    bool insertionStored_ = false; // whether the text has a group 10
    CircleShape circle_;
    ArcShape arc_;
    MTextShape mtext_;
    std::string mtextPieces_;
    InsertShape insertShape_;
    AttributeShape attribute_;
    int attributeFlags_ = 0;

    std::unordered_map<std::string_view, NameIndex> namesByBytes_;
    // Most drawings use a handful of types, layers and styles at a time: comparing the bytes with those spares
    // hashing them.
    struct RecentName {
        std::string_view raw;
        NameIndex index = 0;
    };
    std::array<RecentName, 8> recentNames_{};
    std::size_t nextRecentName_ = 0;
    std::size_t recentCount_ = 0;
    std::optional<NameIndex> defaultLayer_, defaultTextStyle_;
};

} // namespace qv::standin

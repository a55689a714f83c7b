#pragma once
// Gathers the tags of one entity of the ENTITIES section (with the vertices and SEQEND of a POLYLINE, the
// attributes of an INSERT) and makes the model's entity of them.
#include "standin/drawing/drawing.h"
#include "standin/dxf/tag_cursor.h"
#include "standin/dxf/text_codec.h"

#include <string>
#include <unordered_map>

namespace qv::standin {

class EntityBuilder {
public:
    EntityBuilder(Drawing& drawing, const TextCodec& codec, const std::string& file, std::size_t fileSize)
        : drawing_(drawing), codec_(codec), file_(file), fileSize_(fileSize) {}

    bool open() const { return open_; }
    // Whether a tag of this type continues the open entity instead of beginning one.
    bool continuesWith(std::string_view type) const;

    void begin(std::string_view type, const Tag& tag);
    void feed(const Tag& tag);
    // Adds the gathered entity to the drawing; its tags end where the next tag begins.
    void finish(std::size_t end);

private:
    enum class Kind { Line, LWPolyline, Polyline, Text, Circle, Arc, MText, Insert, Other };

    double number(const Tag& tag) const;
    long long integer(const Tag& tag) const;
    void checkVertexCount(const Tag& tag) const;
    // Entities share few type, layer and style names: looking them up by their bytes spares decoding them.
    NameIndex name(std::string_view raw);
    void commitVertex();
    void feedMain(const Tag& tag);
    void feedVertex(const Tag& tag);
    void feedPoint(Point& point, int base, const Tag& tag);
    Shape makeShape();

    Drawing& drawing_;
    const TextCodec& codec_;
    const std::string& file_;
    std::size_t fileSize_;

    bool open_ = false;
    Kind kind_ = Kind::Other;
    bool inSubEntity_ = false;
    bool subEntityVertex_ = false;
    Point vertex_{};
    int vertexFlags_ = 0;
    double vertexBulge_ = 0;
    bool sequenceEnded_ = false;
    Entity entity_;
    Point first_{}, second_{};
    double height_ = 0, width_ = 0, rotation_ = 0, startAngle_ = 0, endAngle_ = 0;
    int flags_ = 0, horizontal_ = 0, vertical_ = 0, attachment_ = 1;
    std::string_view textValue_;
    std::string mtextPieces_;
    NameIndex style_ = 0;
    std::vector<double> coordinates_;
    std::vector<double> bulges_;

    std::unordered_map<std::string_view, NameIndex> namesByBytes_;
};

} // namespace qv::standin

#include "standin/dxf/entity_builder.h"

#include "standin/drawing/bounds.h"
#include "standin/drawing/text_alignment.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/tag_cursor.h"

#include <cmath>

namespace qv::standin {

namespace {

// Vertex flags of POLYLINE vertices that are no points of the outline: spline frame points, mesh and face records.
constexpr int kNotOutlineVertex = 16 | 64 | 128;

// The first line of an MTEXT value without its formatting codes.
UString firstParagraph(std::u16string_view text) {
    UString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char16_t code = text[++i];
        if (code == u'P' || code == u'X')
            break;
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += code;
        } else if (code == u'~') {
            out += u' ';
        } else if (std::u16string_view(u"LlOoKk").find(code) == std::u16string_view::npos) {
            // Codes with arguments (font, height, colour, stacking, ...) run to a semicolon.
            while (i < text.size() && text[i] != u';')
                ++i;
        }
    }
    return out;
}

} // namespace

bool EntityBuilder::continuesWith(std::string_view type) const {
    if (!open_ || sequenceEnded_)
        return false;
    if (kind_ == Kind::Polyline)
        return type == "VERTEX" || type == "SEQEND";
    if (kind_ == Kind::Insert)
        return type == "ATTRIB" || type == "SEQEND";
    return false;
}

NameIndex EntityBuilder::name(std::string_view raw) {
    const auto found = namesByBytes_.find(raw);
    if (found != namesByBytes_.end())
        return found->second;
    const NameIndex index = drawing_.intern(codec_.decode(raw));
    namesByBytes_.emplace(raw, index);
    return index;
}

double EntityBuilder::number(const Tag& tag) const {
    double value = 0;
    // Infinities and NaN would pass into the table algorithms, whose sorting and comparisons assume numbers.
    if (!parseDouble(tag.value, value) || !std::isfinite(value))
        throw DxfError(file_, tag.line + 1,
                       "\"" + std::string(tag.value.substr(0, 40)) + "\" is not a number (group " +
                           std::to_string(tag.code) + " of " + toUtf8(drawing_.name(entity_.type)) + ")");
    return value;
}

long long EntityBuilder::integer(const Tag& tag) const {
    long long value = 0;
    if (parseInteger(tag.value, value))
        return value;
    // Some writers put a decimal point in integer groups; anything else is a fault.
    const double asDouble = number(tag);
    constexpr double kLargest = 9.0e18; // within long long, with room for rounding
    if (asDouble < -kLargest || asDouble > kLargest)
        throw DxfError(file_, tag.line + 1,
                       "\"" + std::string(tag.value.substr(0, 40)) + "\" is out of range (group " +
                           std::to_string(tag.code) + " of " + toUtf8(drawing_.name(entity_.type)) + ")");
    return static_cast<long long>(asDouble);
}

// The count a polyline claims is not needed to read it, but one that the rest of the file cannot hold marks the
// file as damaged.
void EntityBuilder::checkVertexCount(const Tag& tag) const {
    constexpr std::size_t kFewestBytesPerVertex = 12; // " 10\n0\n 20\n0\n"
    const long long count = integer(tag);
    if (count < 0 || static_cast<unsigned long long>(count) > (fileSize_ - tag.end) / kFewestBytesPerVertex)
        throw DxfError(file_, tag.line + 1,
                       "the vertex count " + std::to_string(count) + " is more than the rest of the file holds");
}

void EntityBuilder::begin(std::string_view type, const Tag& tag) {
    open_ = true;
    inSubEntity_ = false;
    sequenceEnded_ = false;
    entity_ = Entity{};
    entity_.type = name(type);
    entity_.source.begin = tag.begin;
    entity_.source.line = tag.line;
    kind_ = type == "LINE"         ? Kind::Line
            : type == "LWPOLYLINE" ? Kind::LWPolyline
            : type == "POLYLINE"   ? Kind::Polyline
            : type == "TEXT"       ? Kind::Text
            : type == "CIRCLE"     ? Kind::Circle
            : type == "ARC"        ? Kind::Arc
            : type == "MTEXT"      ? Kind::MText
            : type == "INSERT"     ? Kind::Insert
                                   : Kind::Other;
    first_ = second_ = {};
    height_ = width_ = rotation_ = startAngle_ = endAngle_ = 0;
    flags_ = horizontal_ = vertical_ = 0;
    attachment_ = 1;
    textValue_ = {};
    mtextPieces_.clear();
    entity_.layer = name("0");
    style_ = kind_ == Kind::Text ? name("STANDARD") : 0;
    coordinates_.clear();
    bulges_.clear();
}

void EntityBuilder::feed(const Tag& tag) {
    if (tag.code == 0) {
        // A VERTEX, ATTRIB or SEQEND of the open compound entity.
        commitVertex();
        const std::string_view type = trimmed(tag.value);
        inSubEntity_ = true;
        subEntityVertex_ = type == "VERTEX";
        sequenceEnded_ = type == "SEQEND";
        vertex_ = {};
        vertexFlags_ = 0;
        vertexBulge_ = 0;
        return;
    }
    if (inSubEntity_)
        feedVertex(tag);
    else
        feedMain(tag);
}

void EntityBuilder::feedPoint(Point& point, int base, const Tag& tag) {
    point[static_cast<std::size_t>((tag.code - base) / 10)] = number(tag);
}

void EntityBuilder::feedMain(const Tag& tag) {
    switch (tag.code) {
    case 5:
        entity_.hasHandle = parseHandle(tag.value, entity_.handle);
        return;
    case 8:
        entity_.layer = name(tag.value);
        return;
    case 67:
        entity_.paperSpace = integer(tag) == 1;
        return;
    default:
        break;
    }
    switch (kind_) {
    case Kind::Line:
    case Kind::Circle:
    case Kind::Arc:
    case Kind::Text:
    case Kind::MText:
        if (tag.code == 10 || tag.code == 20 || tag.code == 30)
            feedPoint(first_, 10, tag);
        else if ((kind_ == Kind::Line || kind_ == Kind::Text) && (tag.code == 11 || tag.code == 21 || tag.code == 31))
            feedPoint(second_, 11, tag);
        else if (tag.code == 40)
            height_ = number(tag);
        else if (tag.code == 41 && kind_ == Kind::MText)
            width_ = number(tag);
        else if (tag.code == 50)
            (kind_ == Kind::Arc ? startAngle_ : rotation_) = number(tag);
        else if (tag.code == 51 && kind_ == Kind::Arc)
            endAngle_ = number(tag);
        else if (tag.code == 72 && kind_ == Kind::Text)
            horizontal_ = static_cast<int>(integer(tag));
        else if (tag.code == 73 && kind_ == Kind::Text)
            vertical_ = static_cast<int>(integer(tag));
        else if (tag.code == 71 && kind_ == Kind::MText)
            attachment_ = static_cast<int>(integer(tag));
        else if (tag.code == 1 && kind_ == Kind::Text)
            textValue_ = tag.value;
        else if ((tag.code == 1 || tag.code == 3) && kind_ == Kind::MText)
            mtextPieces_.append(tag.value);
        else if (tag.code == 7 && kind_ == Kind::Text)
            style_ = name(tag.value);
        return;
    case Kind::LWPolyline:
        if (tag.code == 10) {
            coordinates_.push_back(number(tag));
            coordinates_.push_back(0);
            bulges_.push_back(0);
        } else if (tag.code == 20 && !coordinates_.empty()) {
            coordinates_.back() = number(tag);
        } else if (tag.code == 42 && !bulges_.empty()) {
            bulges_.back() = number(tag);
        } else if (tag.code == 70) {
            flags_ = static_cast<int>(integer(tag));
        } else if (tag.code == 90) {
            checkVertexCount(tag);
        }
        return;
    case Kind::Polyline:
        if (tag.code == 70)
            flags_ = static_cast<int>(integer(tag));
        return;
    case Kind::Insert:
    case Kind::Other:
        return;
    }
}

void EntityBuilder::feedVertex(const Tag& tag) {
    if (!subEntityVertex_)
        return;
    if (tag.code == 10 || tag.code == 20)
        feedPoint(vertex_, 10, tag);
    else if (tag.code == 42)
        vertexBulge_ = number(tag);
    else if (tag.code == 70)
        vertexFlags_ = static_cast<int>(integer(tag));
}

void EntityBuilder::commitVertex() {
    if (inSubEntity_ && subEntityVertex_ && (vertexFlags_ & kNotOutlineVertex) == 0) {
        coordinates_.push_back(vertex_[0]);
        coordinates_.push_back(vertex_[1]);
        bulges_.push_back(vertexBulge_);
    }
    subEntityVertex_ = false;
}

Shape EntityBuilder::makeShape() {
    switch (kind_) {
    case Kind::Line:
        return LineShape{first_, second_};
    case Kind::LWPolyline:
    case Kind::Polyline:
        return PolylineShape{std::move(coordinates_), std::move(bulges_), (flags_ & 1) != 0};
    case Kind::Text: {
        TextShape text{codec_.decode(textValue_), height_, rotation_, style_, horizontal_, vertical_, first_, second_};
        if (placedByAlignmentPoint(alignmentCode(horizontal_, vertical_)))
            text.insertion = baselineStart(text);
        return text;
    }
    case Kind::Circle:
        return CircleShape{first_, height_};
    case Kind::Arc:
        return ArcShape{first_, height_, startAngle_, endAngle_};
    case Kind::MText:
        return MTextShape{first_, height_, width_, rotation_, attachment_, firstParagraph(codec_.decode(mtextPieces_))};
    case Kind::Insert:
    case Kind::Other:
        break;
    }
    return std::monostate{};
}

void EntityBuilder::finish(std::size_t end) {
    commitVertex();
    entity_.source.end = end;
    entity_.shape = makeShape();
    drawing_.add(std::move(entity_));
    open_ = false;
}

} // namespace qv::standin

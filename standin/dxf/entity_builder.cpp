/*
 * Turns the tags of one DXF entity at a time into a shape in the drawing. An entity runs through
 * begin, then feed for its tags, then finish, which adds it to the drawing; begin picks the member
 * function that feed hands the type-specific tags to. The vertices of a POLYLINE and the
 * attributes of an INSERT arrive as sub-entities within the same run, and continuesWith tells
 * whether a following type still belongs to the open entity. A sub-entity is gathered in its own
 * members and committed when the next one starts or the entity finishes. The shape members are
 * reused from entity to entity, so begin has to reset the one it selects. Malformed or non-finite
 * numbers end the reading with a DxfError.
 */
#include "standin/dxf/entity_builder.h"

#include "standin/drawing/bounds.h"
#include "standin/drawing/text_alignment.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/group_code.h"
#include "standin/dxf/tag_cursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::standin {

namespace {

// Vertex flags of POLYLINE vertices that are no points of the outline: spline frame points, mesh and face records.
constexpr int kNotOutlineVertex = 16 | 64 | 128;

// Whether the insertion point a justified text's file stores is one the host could have computed. CAD programs
// store their own, exact one, which is better than any estimate from the characters; some writers leave a
// placeholder instead: the alignment point itself, the origin, or a point farther away than glyphs of this height
// could reach. The origin is a writer's default even where a short text near it could reach it: a text the host
// placed there by its alignment point would have had that point stored at the origin as well.
bool possibleInsertion(const TextShape& text) {
    // Together these bound the distance from the alignment point: two characters of height 10
    // reach (1.6 * 2 + 2) * 10 = 52 units, so a stored point 60 away is taken for a placeholder.
    constexpr double kWidestCharacter = 1.6; // a share of the height
    constexpr double kMargin = 2;            // heights, for the bearing of the first and last glyphs
    if (text.insertion == text.alignmentPoint)
        return false;
    if (text.insertion[0] == 0 && text.insertion[1] == 0)
        return false;
    // Low surrogates are left out, so a character stored as a surrogate pair counts once and does
    // not double its share of the reach.
    std::size_t characters = 0;
    for (char16_t c : text.value)
        characters += c < 0xDC00 || c > 0xDFFF;
    const double reach = (kWidestCharacter * static_cast<double>(characters) + kMargin) * text.height;
    return std::hypot(text.insertion[0] - text.alignmentPoint[0], text.insertion[1] - text.alignmentPoint[1]) <= reach;
}

} // namespace

// Only an open POLYLINE or INSERT takes further records, and only up to its SEQEND. After that
// even another VERTEX or ATTRIB is no part of it.
bool EntityBuilder::continuesWith(std::string_view type) const {
    if (!open_ || sequenceEnded_)
        return false;
    if (entity_.kind == ShapeKind::Polyline)
        return type == "VERTEX" || type == "SEQEND";
    if (insert_)
        return type == "ATTRIB" || type == "SEQEND";
    return false;
}

// Maps the raw bytes of a name to its index in the drawing, in two steps before any decoding: a
// linear look at the few names used last, which suits runs of entities on the same layer, then the
// map of all names met so far. Only bytes seen for the first time are decoded and interned. A name
// found in the map also enters the recent ones.
NameIndex EntityBuilder::name(std::string_view raw) {
    for (std::size_t i = 0; i < recentCount_; ++i)
        if (recentNames_[i].raw == raw)
            return recentNames_[i].index;
    const auto found = namesByBytes_.find(raw);
    NameIndex index;
    if (found != namesByBytes_.end()) {
        index = found->second;
    } else {
        index = drawing_.intern(codec_.decode(raw));
        namesByBytes_.emplace(raw, index);
    }
    // The recent names form a ring: the newest overwrites the oldest once it is full. The count
    // follows the write position until that wraps to 0, then stays at the full size, so the search
    // above never looks at a slot that was not filled.
    recentNames_[nextRecentName_] = {raw, index};
    nextRecentName_ = (nextRecentName_ + 1) % recentNames_.size();
    recentCount_ = std::max(recentCount_, nextRecentName_ == 0 ? recentNames_.size() : nextRecentName_);
    return index;
}

// The layer of an entity that has no layer group. It is looked up on first use and kept, as begin
// asks for it with every entity.
NameIndex EntityBuilder::defaultLayer() {
    if (!defaultLayer_)
        defaultLayer_ = name("0");
    return *defaultLayer_;
}

NameIndex EntityBuilder::defaultTextStyle() {
    if (!defaultTextStyle_)
        defaultTextStyle_ = name("STANDARD");
    return *defaultTextStyle_;
}

// Every coordinate, size and angle passes through here, so shapes hold finite values only. The
// message quotes at most 40 bytes of the value and names the entity's type, which is why begin
// sets type_ before any tag is read.
double EntityBuilder::number(const Tag& tag) const {
    double value = 0;
    // Infinities and NaN would pass into the table algorithms, whose sorting and comparisons assume numbers.
    if (!parseDouble(tag.value, value) || !std::isfinite(value))
        throw DxfError(file_, tag.line + 1,
                       "\"" + std::string(tag.value.substr(0, 40)) + "\" is not a number (group " +
                           std::to_string(tag.code) + " of " + toUtf8(drawing_.name(type_)) + ")");
    return value;
}

// Takes a plain integer first and falls back to a decimal, dropping its fraction: "1.0" gives 1.
// Text that is no number at all is refused by number.
long long EntityBuilder::integer(const Tag& tag) const {
    long long value = 0;
    if (parseInteger(tag.value, value))
        return value;
    // Some writers put a decimal point in integer groups; anything else is a fault.
    const double asDouble = number(tag);
    // The bound is checked before the cast because converting a double that long long cannot hold
    // is undefined behaviour.
    constexpr double kLargest = 9.0e18; // within long long, with room for rounding
    if (asDouble < -kLargest || asDouble > kLargest)
        throw DxfError(file_, tag.line + 1,
                       "\"" + std::string(tag.value.substr(0, 40)) + "\" is out of range (group " +
                           std::to_string(tag.code) + " of " + toUtf8(drawing_.name(type_)) + ")");
    return static_cast<long long>(asDouble);
}

// The count a polyline claims is not needed to read it, but one that the rest of the file cannot hold marks the
// file as damaged.
std::int16_t EntityBuilder::justification(const Tag& tag) const {
    // Clamped rather than cut to 16 bits: 40000 becomes 32767, where a bare cast would wrap it to
    // -25536, a different code.
    return static_cast<std::int16_t>(std::clamp<long long>(integer(tag), std::numeric_limits<std::int16_t>::min(),
                                                           std::numeric_limits<std::int16_t>::max()));
}

// The count is only checked, never stored. With 1200 bytes left after the tag, 100 vertices pass
// and 101 are refused. The negative case is tested first, since the comparison is made unsigned.
void EntityBuilder::checkVertexCount(const Tag& tag) const {
    constexpr std::size_t kFewestBytesPerVertex = 12; // " 10\n0\n 20\n0\n"
    const long long count = integer(tag);
    if (count < 0 || static_cast<unsigned long long>(count) > (fileSize_ - tag.end) / kFewestBytesPerVertex)
        throw DxfError(file_, tag.line + 1,
                       "the vertex count " + std::to_string(count) + " is more than the rest of the file holds");
}

// Starts an entity at its type tag and drops whatever state the one before left, so finish must
// have been called for that one first. The layer and, for a TEXT, the style get their defaults
// here and are overwritten if the file gives them. A type not listed below still becomes an entity
// with its source range, handle and layer, but its other tags go to readNothing.
void EntityBuilder::begin(std::string_view type, const Tag& tag) {
    open_ = true;
    inSubEntity_ = false;
    sequenceEnded_ = false;
    entity_ = Entity{};
    type_ = name(type);
    handle_ = 0;
    entity_.sourceBegin = tag.begin;
    entity_.layer = defaultLayer();
    insert_ = false;
    subEntityIsAttribute_ = false;
    if (type == "LINE") {
        entity_.kind = ShapeKind::Line;
        readMain_ = &EntityBuilder::readLine;
        line_ = {};
    } else if (type == "LWPOLYLINE" || type == "POLYLINE") {
        entity_.kind = type == "POLYLINE" ? ShapeKind::Polyline : ShapeKind::LWPolyline;
        readMain_ = entity_.kind == ShapeKind::Polyline ? &EntityBuilder::readPolyline : &EntityBuilder::readLWPolyline;
        polyline_ = {};
        polylineFlags_ = 0;
    } else if (type == "TEXT") {
        entity_.kind = ShapeKind::Text;
        readMain_ = &EntityBuilder::readText;
        text_ = {};
        text_.style = defaultTextStyle();
        textValue_ = {};
        insertionStored_ = false;
    } else if (type == "CIRCLE") {
        entity_.kind = ShapeKind::Circle;
        readMain_ = &EntityBuilder::readCircle;
        circle_ = {};
    } else if (type == "ARC") {
        entity_.kind = ShapeKind::Arc;
        readMain_ = &EntityBuilder::readArc;
        arc_ = {};
    } else if (type == "MTEXT") {
        entity_.kind = ShapeKind::MText;
        readMain_ = &EntityBuilder::readMText;
        mtext_ = {};
        // The pieces are appended tag by tag, so without this the content of the previous MTEXT
        // would lead this one's.
        mtextPieces_.clear();
    } else if (type == "INSERT") {
        entity_.kind = ShapeKind::Insert;
        insert_ = true;
        readMain_ = &EntityBuilder::readInsert;
        insertShape_ = {};
    } else {
        readMain_ = &EntityBuilder::readNothing;
    }
}

// Dispatches by what is open: handles first, as they are tracked for sub-entities too, then the
// tags of a sub-entity, then the groups common to all entities, and last the type's own reader. A
// group that starts a record is always taken as a sub-entity, so a record continuesWith refuses
// must go through finish and begin instead.
void EntityBuilder::feed(const Tag& tag) {
    if (tag.code == group::kStart) {
        beginSubEntity(trimmed(tag.value));
        return;
    }
    if (tag.code == group::kHandle || tag.code == group::kDimensionStyleHandle) {
        readHandle(tag);
        return;
    }
    // Returning here for every sub-entity keeps its layer and space from overwriting those of the
    // compound entity. The tags of a SEQEND, neither vertex nor attribute, are dropped by the same
    // path.
    if (inSubEntity_) {
        if (subEntityIsVertex_)
            readVertex(tag);
        else if (subEntityIsAttribute_)
            readAttribute(tag);
        return;
    }
    switch (tag.code) {
    case group::kLayer:
        entity_.layer = name(tag.value);
        return;
    case group::kPaperSpace:
        entity_.paperSpace = integer(tag) == 1;
        return;
    default:
        (this->*readMain_)(tag);
    }
}

// The largest valid handle is tracked over entities and sub-entities alike. The entity's own
// handle is taken only outside sub-entities, so the handle of a VERTEX does not replace that of
// its POLYLINE. A handle that does not parse leaves the entity marked as having none.
void EntityBuilder::readHandle(const Tag& tag) {
    std::uint64_t handle = 0;
    const bool valid = parseHandle(tag.value, handle);
    if (valid)
        largestHandle_ = std::max(largestHandle_, handle);
    if (tag.code == group::kHandle && !inSubEntity_) {
        entity_.hasHandle = valid;
        handle_ = handle;
    }
    // An attribute's handle serves as its id. The cap comes before the cast, so a handle beyond
    // kFirstUnhandledId becomes that value instead of being cut down to some smaller id.
    if (tag.code == group::kHandle && subEntityIsAttribute_ && valid)
        attribute_.id = static_cast<EntityId>(std::min<std::uint64_t>(handle, Drawing::kFirstUnhandledId));
}

// A VERTEX, ATTRIB or SEQEND of the open compound entity.
void EntityBuilder::beginSubEntity(std::string_view type) {
    // Both commits must come before the resets below: they read the members in which the previous
    // sub-entity was gathered. At most one of them has anything to add.
    commitVertex();
    commitAttribute();
    inSubEntity_ = true;
    subEntityIsVertex_ = type == "VERTEX";
    subEntityIsAttribute_ = insert_ && type == "ATTRIB";
    if (subEntityIsAttribute_) {
        attribute_ = {};
        attribute_.text.style = defaultTextStyle();
        attributeFlags_ = 0;
        textValue_ = {};
    }
    sequenceEnded_ = type == "SEQEND";
    vertex_ = {};
    vertexFlags_ = 0;
    vertexBulge_ = 0;
}

// Reads one coordinate if the code belongs to the point that starts at firstCode, and tells
// whether it did, so callers can try one point after another. The codes of x, y and z lie ten
// apart: with firstCode 10, code 20 is axis 1, code 40 would be axis 3 and is refused, and code 11
// fails on the remainder.
bool EntityBuilder::readPoint(Point& point, int firstCode, const Tag& tag) const {
    const int axis = (tag.code - firstCode) / 10;
    if (tag.code < firstCode || (tag.code - firstCode) % 10 != 0 || axis > 2)
        return false;
    point[static_cast<std::size_t>(axis)] = number(tag);
    return true;
}

void EntityBuilder::readLine(const Tag& tag) {
    if (!readPoint(line_.start, group::kFirstX, tag))
        readPoint(line_.end, group::kSecondX, tag);
}

// A vertex has no record of its own here: each x opens a new one, with 0 for its y and bulge, and
// the y and bulge that follow fill in the last one opened. This keeps two coordinates and one
// bulge for every vertex even if the file leaves some out. A y or bulge ahead of the first x has
// no vertex to go to and is ignored.
void EntityBuilder::readLWPolyline(const Tag& tag) {
    std::vector<double>& coordinates = polyline_.coordinates;
    switch (tag.code) {
    case group::kFirstX:
        coordinates.push_back(number(tag));
        coordinates.push_back(0);
        polyline_.bulges.push_back(0);
        break;
    case group::kFirstY:
        if (!coordinates.empty())
            coordinates.back() = number(tag);
        break;
    case group::kBulge:
        if (!polyline_.bulges.empty())
            polyline_.bulges.back() = number(tag);
        break;
    case group::kFlags:
        polylineFlags_ = static_cast<int>(integer(tag));
        break;
    case group::kVertexCount:
        checkVertexCount(tag);
        break;
    default:
        break;
    }
}

// Takes the flags only: the outline comes from the VERTEX records, and a point given on the
// POLYLINE itself is not one of its vertices.
void EntityBuilder::readPolyline(const Tag& tag) {
    if (tag.code == group::kFlags)
        polylineFlags_ = static_cast<int>(integer(tag));
}

void EntityBuilder::readVertex(const Tag& tag) {
    if (tag.code == group::kFirstX || tag.code == group::kFirstY)
        readPoint(vertex_, group::kFirstX, tag);
    else if (tag.code == group::kBulge)
        vertexBulge_ = number(tag);
    else if (tag.code == group::kFlags)
        vertexFlags_ = static_cast<int>(integer(tag));
}

// The value is kept as a range of the file's bytes, not decoded. insertionStored_ records that
// some insertion coordinate was given, which addText needs to tell a stored point from the default
// one.
void EntityBuilder::readText(const Tag& tag) {
    if (readPoint(text_.insertion, group::kFirstX, tag)) {
        insertionStored_ = true;
        return;
    }
    if (readPoint(text_.alignmentPoint, group::kSecondX, tag))
        return;
    switch (tag.code) {
    case group::kPrimaryText:
        textValue_ = {tag.valueBegin, tag.valueBegin + tag.value.size()};
        break;
    case group::kTextHeight:
        text_.height = number(tag);
        break;
    case group::kRotation:
        text_.rotation = number(tag);
        break;
    case group::kTextStyle:
        text_.style = name(tag.value);
        break;
    case group::kHorizontalJustification:
        text_.horizontal = justification(tag);
        break;
    case group::kVerticalJustification:
        text_.vertical = justification(tag);
        break;
    default:
        break;
    }
}

void EntityBuilder::readCircle(const Tag& tag) {
    if (!readPoint(circle_.center, group::kFirstX, tag) && tag.code == group::kRadius)
        circle_.radius = number(tag);
}

void EntityBuilder::readArc(const Tag& tag) {
    if (readPoint(arc_.center, group::kFirstX, tag))
        return;
    if (tag.code == group::kRadius)
        arc_.radius = number(tag);
    else if (tag.code == group::kStartAngle)
        arc_.startAngle = number(tag);
    else if (tag.code == group::kEndAngle)
        arc_.endAngle = number(tag);
}

// The content may be spread over several tags. Their raw bytes are joined in file order and
// decoded once in add, so a multibyte character split between two tags is still read whole.
void EntityBuilder::readMText(const Tag& tag) {
    if (readPoint(mtext_.insertion, group::kFirstX, tag))
        return;
    switch (tag.code) {
    case group::kPrimaryText:
    case group::kAdditionalText:
        mtextPieces_.append(tag.value);
        break;
    case group::kTextHeight:
        mtext_.height = number(tag);
        break;
    case group::kReferenceWidth:
        mtext_.width = number(tag);
        break;
    case group::kRotation:
        mtext_.rotation = number(tag);
        break;
    case group::kAttachment:
        mtext_.attachment = static_cast<int>(integer(tag));
        break;
    default:
        break;
    }
}

void EntityBuilder::readInsert(const Tag& tag) {
    if (readPoint(insertShape_.insertion, group::kFirstX, tag))
        return;
    switch (tag.code) {
    case group::kName:
        insertShape_.block = codec_.decode(trimmed(tag.value));
        break;
    case group::kXScale:
        insertShape_.xScale = number(tag);
        break;
    case group::kYScale:
        insertShape_.yScale = number(tag);
        break;
    case group::kZScale:
        insertShape_.zScale = number(tag);
        break;
    case group::kRotation:
        insertShape_.rotation = number(tag);
        break;
    default:
        break;
    }
}

// Fills attribute_ much as readText fills text_, and shares textValue_ with it; the two cannot
// meet, since attributes occur only within an INSERT. Vertical justification has a different group
// code here than in a TEXT.
void EntityBuilder::readAttribute(const Tag& tag) {
    TextShape& text = attribute_.text;
    if (readPoint(text.insertion, group::kFirstX, tag) || readPoint(text.alignmentPoint, group::kSecondX, tag))
        return;
    switch (tag.code) {
    case group::kPrimaryText:
        textValue_ = {tag.valueBegin, tag.valueBegin + tag.value.size()};
        break;
    case group::kName:
        attribute_.tag = codec_.decode(trimmed(tag.value));
        break;
    case group::kTextHeight:
        text.height = number(tag);
        break;
    case group::kRotation:
        text.rotation = number(tag);
        break;
    case group::kTextStyle:
        text.style = name(tag.value);
        break;
    case group::kFlags:
        attributeFlags_ = static_cast<int>(integer(tag));
        break;
    case group::kHorizontalJustification:
        text.horizontal = justification(tag);
        break;
    case group::kAttributeVerticalJustification:
        text.vertical = justification(tag);
        break;
    default:
        break;
    }
}

// An attribute is held decoded: a reference has few, and its value is what the table shows.
void EntityBuilder::commitAttribute() {
    if (!(inSubEntity_ && subEntityIsAttribute_))
        return;
    attribute_.text.value = codec_.decode(
        std::string_view(drawing_.source.bytes).substr(textValue_.begin, textValue_.end - textValue_.begin));
    // Bit 1 of the flags hides the attribute: 1 and 9 are invisible, 8 is not.
    attribute_.invisible = (attributeFlags_ & 1) != 0;
    insertShape_.attributes.push_back(std::move(attribute_));
    // Clearing this makes a second call do nothing. Otherwise finish, or the next sub-entity,
    // could add the moved-from attribute again.
    subEntityIsAttribute_ = false;
}

// Adds the gathered vertex unless one of its flags bars it: 8 passes, 16 or 192 does not. The flag
// is cleared either way, so a vertex is added once at most, and calling this with no vertex open
// changes nothing.
void EntityBuilder::commitVertex() {
    if (inSubEntity_ && subEntityIsVertex_ && (vertexFlags_ & kNotOutlineVertex) == 0) {
        polyline_.coordinates.push_back(vertex_[0]);
        polyline_.coordinates.push_back(vertex_[1]);
        polyline_.bulges.push_back(vertexBulge_);
    }
    subEntityIsVertex_ = false;
}

void EntityBuilder::addText() {
    // Only a text placed by its alignment point needs its characters now, for where its baseline begins; the
    // value of every other text stays the file's bytes until it is asked for.
    if (placedByAlignmentPoint(alignmentCode(text_.horizontal, text_.vertical))) {
        // Decoded ahead of the test below, because possibleInsertion counts the characters of the
        // value.
        text_.value = codec_.decode(
            std::string_view(drawing_.source.bytes).substr(textValue_.begin, textValue_.end - textValue_.begin));
        if (!(insertionStored_ && possibleInsertion(text_)))
            text_.insertion = baselineStart(text_);
    }
    drawing_.addText(entity_, handle_, type_, text_, textValue_);
}

// Hands the finished shape to the drawing. What could be settled only after all tags is settled
// here: bit 1 of the flags closes a polyline, and the pieces of an MTEXT are decoded. Shapes that
// own memory are moved out, so this may run only once for each begin.
void EntityBuilder::add() {
    switch (entity_.kind) {
    case ShapeKind::Line:
        drawing_.add(entity_, handle_, type_, line_);
        return;
    case ShapeKind::LWPolyline:
    case ShapeKind::Polyline:
        polyline_.closed = (polylineFlags_ & 1) != 0;
        drawing_.add(entity_, handle_, type_, std::move(polyline_));
        return;
    case ShapeKind::Text:
        addText();
        return;
    case ShapeKind::Circle:
        drawing_.add(entity_, handle_, type_, circle_);
        return;
    case ShapeKind::Arc:
        drawing_.add(entity_, handle_, type_, arc_);
        return;
    case ShapeKind::MText:
        mtext_.content = codec_.decode(mtextPieces_);
        drawing_.add(entity_, handle_, type_, std::move(mtext_));
        return;
    case ShapeKind::Insert:
        drawing_.add(entity_, handle_, type_, std::move(insertShape_));
        return;
    case ShapeKind::None:
        drawing_.add(entity_, handle_, type_, {});
        return;
    }
}

// Closes the entity, with end the offset just past its last byte; the range from sourceBegin to
// end is what the writer replaces or removes when the entity changes.
void EntityBuilder::finish(std::size_t end) {
    // A file may end a compound entity without a SEQEND, so the last vertex or attribute may still
    // be waiting. It has to be in the shape before add moves that away.
    commitVertex();
    commitAttribute();
    entity_.sourceEnd = end;
    // Within a block that stands for a space, the block decides and the entity's own paper space
    // group is overruled. Elsewhere that group chooses between model space and the active paper
    // space.
    if (blockSpace_) {
        entity_.space = *blockSpace_;
        entity_.inBlock = true;
        entity_.paperSpace = *blockSpace_ != kModelSpace;
    } else {
        entity_.space = entity_.paperSpace ? kActivePaperSpace : kModelSpace;
    }
    add();
    open_ = false;
}

} // namespace qv::standin

#include "standin/dxf/entity_rewriter.h"

#include "standin/drawing/text_alignment.h"
#include "standin/dxf/group_code.h"
#include "standin/dxf/tag_cursor.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace qv::standin {

std::string formatHandle(std::uint64_t handle) {
    char buffer[20];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, handle, 16);
    std::string out(buffer, result.ptr);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string formatNumber(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

// The points the writer keeps in step with the model: a line's ends, a text's two positions.
struct PatchedPoints {
    const Point* first = nullptr;  // group 10
    const Point* second = nullptr; // group 11
};

PatchedPoints patchedPoints(const Shape& shape) {
    if (const auto* line = std::get_if<LineShape>(&shape))
        return {&line->start, &line->end};
    if (const auto* text = std::get_if<TextShape>(&shape))
        return {&text->insertion, &text->alignmentPoint};
    // An MTEXT's group 11 is the direction of its lines, not a point.
    if (const auto* mtext = std::get_if<MTextShape>(&shape))
        return {&mtext->insertion, nullptr};
    return {};
}

// An MTEXT's content as the file holds it: pieces of at most 250 characters in group 3, the last piece in group 1.
// A piece ends before a surrogate pair rather than inside it, so that every piece reads as characters alone.
std::vector<std::pair<int, UString>> contentPieces(const UString& content) {
    constexpr std::size_t kPiece = 250;
    std::vector<std::pair<int, UString>> pieces;
    std::size_t begin = 0;
    while (content.size() - begin > kPiece) {
        std::size_t length = kPiece;
        const char16_t last = content[begin + length - 1];
        if (last >= 0xD800 && last <= 0xDBFF)
            --length;
        pieces.emplace_back(group::kAdditionalText, content.substr(begin, length));
        begin += length;
    }
    pieces.emplace_back(group::kPrimaryText, content.substr(begin));
    return pieces;
}

bool opensGroup(const Tag& tag) {
    return tag.code == group::kApplicationGroup && !tag.value.empty() && tag.value.front() == '{';
}

bool closesGroup(const Tag& tag) {
    return tag.code == group::kApplicationGroup && !tag.value.empty() && tag.value.front() == '}';
}

// Where the last closing group of the tags up to the next entity or sub-entity begins; 0 when none closes.
std::size_t lastCloseAhead(TagCursor ahead) {
    Tag tag;
    std::size_t last = 0;
    while (ahead.next(tag) && tag.code != group::kStart)
        if (closesGroup(tag))
            last = tag.begin;
    return last;
}

class Rewriter {
public:
    Rewriter(const Drawing& drawing, const Entity& entity, const TextCodec& codec, std::uint64_t& nextHandle)
        : drawing_(drawing), entity_(entity), codec_(codec), nextHandle_(nextHandle), shape_(drawing.shape(entity)),
          points_(patchedPoints(shape_)), text_(std::get_if<TextShape>(&shape_)),
          mtext_(std::get_if<MTextShape>(&shape_)), insert_(std::get_if<InsertShape>(&shape_)),
          lineEnd_(drawing.source.lineEnd) {}

    std::string run();

private:
    bool alignmentPointAsRead() const;
    // The content of the MTEXT as its file holds it, its pieces joined.
    UString contentAsRead() const;
    void putContent();

    void mainTag(const Tag& tag, std::string_view raw);
    void subEntityTag(const Tag& tag, std::string_view raw);
    void putValue(const Tag& tag, std::string_view raw, const std::string& value);
    void putNumber(const Tag& tag, std::string_view raw, double wanted);
    void putTag(int code, const std::string& value);
    void closePoint();
    void closeMainEntity();

    const Drawing& drawing_;
    const Entity& entity_;
    const TextCodec& codec_;
    std::uint64_t& nextHandle_;
    const Shape shape_;
    PatchedPoints points_;
    const TextShape* text_;
    const MTextShape* mtext_;
    const InsertShape* insert_;
    const std::string& lineEnd_;
    // The attribute of an INSERT whose tags come, counted in file order; -1 before the first and outside them.
    int attributeIndex_ = -1;
    bool inAttribute_ = false;
    // An MTEXT whose content differs from its file's: its pieces are written anew where the first one was.
    bool contentChanged_ = false;
    bool contentWritten_ = false;

    std::string out_;
    bool seen_[2][3] = {};
    int openPoint_ = -1; // 0 while the tags of group 10 come, 1 for group 11
    // A text placed by its alignment point that did not move keeps the group 10 its file has: the model holds a
    // recomputed one.
    bool keepInsertion_ = false;
    bool seenValue_ = false;
    std::map<std::string, std::string, std::less<>> renumbered_;
};

void Rewriter::putValue(const Tag& tag, std::string_view raw, const std::string& value) {
    const std::size_t valueOffset = tag.valueBegin - tag.begin;
    out_.append(raw.substr(0, valueOffset));
    out_.append(value);
    out_.append(raw.substr(valueOffset + tag.value.size()));
}

void Rewriter::putNumber(const Tag& tag, std::string_view raw, double wanted) {
    double present = 0;
    if (parseDouble(tag.value, present) && present == wanted)
        out_.append(raw);
    else
        putValue(tag, raw, formatNumber(wanted));
}

void Rewriter::putTag(int code, const std::string& value) {
    const std::string number = std::to_string(code);
    out_.append(number.size() < 3 ? std::string(3 - number.size(), ' ') : std::string());
    out_.append(number).append(lineEnd_).append(value).append(lineEnd_);
}

// A point written without z (2D R12 writers leave out 30 and 31) gets it when the model's z is not 0.
void Rewriter::closePoint() {
    if (openPoint_ < 0)
        return;
    const Point& point = openPoint_ == 0 ? *points_.first : *points_.second;
    if (!seen_[openPoint_][2] && point[2] != 0) {
        putTag(group::coordinateCode(openPoint_, 2), formatNumber(point[2]));
        seen_[openPoint_][2] = true;
    }
    openPoint_ = -1;
}

// Tags the original lacks but the model needs (a text value, a point of a damaged entity, the alignment point of
// a justified text) go at the end of the main entity's tags.
void Rewriter::closeMainEntity() {
    closePoint();
    if (contentChanged_ && !contentWritten_)
        putContent();
    if (!points_.first)
        return;
    const bool secondPointMatters = points_.second && (!text_ || text_->horizontal != 0 || text_->vertical != 0);
    for (int set = 0; set < (secondPointMatters ? 2 : 1); ++set) {
        const Point& point = set == 0 ? *points_.first : *points_.second;
        for (int axis = 0; axis < 3; ++axis)
            if (!seen_[set][axis] && (point[static_cast<std::size_t>(axis)] != 0 || (set == 1 && !seen_[1][0])))
                putTag(group::coordinateCode(set, axis), formatNumber(point[static_cast<std::size_t>(axis)]));
    }
    if (text_ && !seenValue_ && !text_->value.empty())
        putTag(group::kPrimaryText, codec_.encode(text_->value));
}

void Rewriter::mainTag(const Tag& tag, std::string_view raw) {
    const int code = tag.code;
    const bool pointTag = points_.first && group::isCoordinate(code) && group::pointOf(code) <= 1 &&
                          group::axisOf(code) <= 2 && (group::pointOf(code) == 0 || points_.second);
    if (mtext_ && contentChanged_ && (code == group::kPrimaryText || code == group::kAdditionalText)) {
        closePoint();
        if (!contentWritten_)
            putContent();
        return;
    }
    const int set = group::pointOf(code);
    if (!pointTag || set != openPoint_)
        closePoint();
    if (pointTag && set == 0 && keepInsertion_) {
        seen_[0][group::axisOf(code)] = true;
        out_.append(raw);
        return;
    }
    if (pointTag) {
        const int axis = group::axisOf(code);
        const Point& point = set == 0 ? *points_.first : *points_.second;
        seen_[set][axis] = true;
        openPoint_ = set;
        putNumber(tag, raw, point[static_cast<std::size_t>(axis)]);
        return;
    }
    if (code == group::kPrimaryText && text_) {
        seenValue_ = true;
        if (codec_.decode(tag.value) == text_->value)
            out_.append(raw);
        else
            putValue(tag, raw, codec_.encode(text_->value));
        return;
    }
    if (code == group::kHandle && entity_.added && entity_.hasHandle) {
        const std::string handle = formatHandle(drawing_.handle(entity_));
        renumbered_.emplace(std::string(tag.value), handle);
        putValue(tag, raw, handle);
        return;
    }
    out_.append(raw);
}

void Rewriter::subEntityTag(const Tag& tag, std::string_view raw) {
    if (tag.code == group::kStart) {
        inAttribute_ = insert_ && trimmed(tag.value) == "ATTRIB";
        attributeIndex_ += inAttribute_ ? 1 : 0;
    }
    // An attribute's value is the one thing an edit changes in a block reference: only its group is written anew.
    if (inAttribute_ && tag.code == group::kPrimaryText &&
        static_cast<std::size_t>(attributeIndex_) < insert_->attributes.size()) {
        const UString& value = insert_->attributes[static_cast<std::size_t>(attributeIndex_)].text.value;
        if (codec_.decode(tag.value) == value)
            out_.append(raw);
        else
            putValue(tag, raw, codec_.encode(value));
        return;
    }
    if (!entity_.added) {
        out_.append(raw);
        return;
    }
    if (tag.code == group::kHandle) {
        const std::string handle = formatHandle(nextHandle_++);
        renumbered_.emplace(std::string(tag.value), handle);
        putValue(tag, raw, handle);
        return;
    }
    const auto owner = tag.code == group::kOwner ? renumbered_.find(tag.value) : renumbered_.end();
    if (owner != renumbered_.end())
        putValue(tag, raw, owner->second);
    else
        out_.append(raw);
}

void Rewriter::putContent() {
    contentWritten_ = true;
    for (const auto& [code, piece] : contentPieces(mtext_->content))
        putTag(code, codec_.encode(piece));
}

UString Rewriter::contentAsRead() const {
    const std::string_view bytes = drawing_.source.bytes;
    TagCursor cursor(bytes.substr(0, entity_.sourceEnd), drawing_.source.path, entity_.sourceBegin);
    std::string pieces;
    Tag tag;
    bool first = true;
    while (cursor.next(tag) && (first || tag.code != group::kStart)) {
        first = false;
        if (tag.code == group::kPrimaryText || tag.code == group::kAdditionalText)
            pieces.append(tag.value);
    }
    return codec_.decode(pieces);
}

bool Rewriter::alignmentPointAsRead() const {
    const std::string_view bytes = drawing_.source.bytes;
    TagCursor cursor(bytes.substr(0, entity_.sourceEnd), drawing_.source.path, entity_.sourceBegin);
    Point read{};
    Tag tag;
    bool first = true;
    while (cursor.next(tag) && (first || tag.code != group::kStart)) {
        first = false;
        double value = 0;
        if (group::isCoordinate(tag.code) && group::pointOf(tag.code) == 1 && group::axisOf(tag.code) <= 2 &&
            parseDouble(tag.value, value))
            read[static_cast<std::size_t>(group::axisOf(tag.code))] = value;
    }
    return read == text_->alignmentPoint;
}

std::string Rewriter::run() {
    contentChanged_ = mtext_ && contentAsRead() != mtext_->content;
    keepInsertion_ =
        text_ && placedByAlignmentPoint(alignmentCode(text_->horizontal, text_->vertical)) && alignmentPointAsRead();
    const std::string_view bytes = drawing_.source.bytes;
    const std::string_view span = bytes.substr(0, entity_.sourceEnd);
    // The reader took these tags without fault, so no message names a line of them.
    TagCursor cursor(span, drawing_.source.path, entity_.sourceBegin);
    Tag tag;
    bool inSubEntity = false;
    bool first = true;
    bool skippingGroup = false;
    // Each run of tags is searched for its last closing group once, not once for every group opened in it: an
    // entity may carry any number of groups.
    constexpr std::size_t kNotSearched = std::numeric_limits<std::size_t>::max();
    std::size_t lastClose = kNotSearched;
    while (cursor.next(tag)) {
        const std::string_view raw = bytes.substr(tag.begin, tag.end - tag.begin);
        if (tag.code == group::kStart)
            lastClose = kNotSearched;
        if (tag.code == group::kStart && !first) {
            if (!inSubEntity)
                closeMainEntity();
            inSubEntity = true;
        }
        first = false;
        if (entity_.added && tag.code == group::kApplicationGroup) {
            // Reactors and the extension dictionary name the original as their owner; the copy has none. A group
            // left open has no end the copy could keep to, so it stays with the tags around it.
            if (opensGroup(tag) && lastClose == kNotSearched)
                lastClose = lastCloseAhead(cursor);
            // The group just opened is closed before the next entity or sub-entity begins.
            if (opensGroup(tag) && lastClose > tag.begin) {
                skippingGroup = true;
                continue;
            }
            if (skippingGroup && closesGroup(tag)) {
                skippingGroup = false;
                continue;
            }
        }
        // The handle is the entity's wherever a damaged file put it; dropping it would leave the copy without one.
        if (skippingGroup && tag.code != group::kHandle)
            continue;
        if (inSubEntity)
            subEntityTag(tag, raw);
        else
            mainTag(tag, raw);
    }
    if (!inSubEntity)
        closeMainEntity();
    return out_;
}

} // namespace

std::string rewriteEntity(const Drawing& drawing, const Entity& entity, const TextCodec& codec,
                          std::uint64_t& nextHandle) {
    return Rewriter(drawing, entity, codec, nextHandle).run();
}

} // namespace qv::standin

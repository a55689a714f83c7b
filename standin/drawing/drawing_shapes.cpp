// The drawing's stores of shapes: what each kind keeps, and how a shape is made whole again.
#include "standin/drawing/drawing.h"

#include <bit>

namespace qv::standin {

// Appends the shape to the store of its kind and returns its index there, so a slot means nothing
// without the entity's kind. For lines and texts the z values are dropped, and the caller passes
// them to setDepths. A text is marked as held though no value is stored: the caller must add one
// to heldValues_ or point the slot at bytes, or textValue will throw.
std::uint32_t Drawing::store(Shape&& shape) {
    const auto slotOf = [](const auto& store) { return static_cast<std::uint32_t>(store.size() - 1); };
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        lines_.push_back({line->start[0], line->start[1], line->end[0], line->end[1]});
        return slotOf(lines_);
    }
    if (const auto* text = std::get_if<TextShape>(&shape)) {
        const std::uint32_t format = textFormat(*text);
        texts_.push_back({text->insertion[0], text->insertion[1], text->alignmentPoint[0], text->alignmentPoint[1], 0,
                          kHeldValue, format});
        return slotOf(texts_);
    }
    if (const auto* polyline = std::get_if<PolylineShape>(&shape)) {
        polylines_.push_back(std::move(*polyline));
        return slotOf(polylines_);
    }
    if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        circles_.push_back(*circle);
        return slotOf(circles_);
    }
    if (const auto* arc = std::get_if<ArcShape>(&shape)) {
        arcs_.push_back(*arc);
        return slotOf(arcs_);
    }
    if (const auto* mtext = std::get_if<MTextShape>(&shape)) {
        mtexts_.push_back(std::move(*mtext));
        return slotOf(mtexts_);
    }
    if (const auto* insert = std::get_if<InsertShape>(&shape)) {
        inserts_.push_back(std::move(*insert));
        return slotOf(inserts_);
    }
    return 0;
}

// Gives a copy a slot of its own, so that editing one of the two leaves the other alone. Depths
// are not handled here, as they belong to the entity's id; copy() carries them over.
std::uint32_t Drawing::duplicateShape(const Entity& entity) {
    switch (entity.kind) {
    case ShapeKind::None:
        // The slot is the type name here, not an index into a store.
        return entity.slot;
    case ShapeKind::Line:
        lines_.push_back(lines_[entity.slot]);
        return static_cast<std::uint32_t>(lines_.size() - 1);
    case ShapeKind::Text: {
        // Both texts may refer to the same range of valueBytes_, because that block is only
        // appended to and an edited text moves to heldValues_. Nothing needs decoding. A held
        // value is filed by slot and so has to be duplicated.
        const StoredText stored = texts_[entity.slot];
        texts_.push_back(stored);
        const auto slot = static_cast<std::uint32_t>(texts_.size() - 1);
        if (stored.valueSize == kHeldValue)
            heldValues_.emplace(slot, heldValues_.at(entity.slot));
        return slot;
    }
    case ShapeKind::Insert: {
        // A copy's attributes are its own, written with new handles; nothing reaches them by the original's ids.
        InsertShape copied = inserts_[entity.slot];
        for (AttributeShape& attribute : copied.attributes)
            attribute.id = 0;
        return store(std::move(copied));
    }
    // The remaining kinds are stored whole, so reading the shape and storing it again loses
    // nothing.
    default:
        return store(shape(entity));
    }
}

// The bits are compared, not the values: a z of -0 is kept as the file has it.
void Drawing::setDepths(Entity& entity, double first, double second) {
    // The entity must have its final id by now. The flag and the entry in depths_ have to agree,
    // since withDepth relies on the one to look up the other.
    const bool raised = std::bit_cast<std::uint64_t>(first) != 0 || std::bit_cast<std::uint64_t>(second) != 0;
    if (raised)
        depths_[entity.id] = {first, second};
    else if (entity.raised)
        depths_.erase(entity.id);
    entity.raised = raised;
}

// The point is 0 for a line's start or a text's insertion and 1 for the line's end or the
// alignment point, the order in which setDepths takes them.
Point Drawing::withDepth(const Entity& entity, double x, double y, std::size_t point) const {
    return {x, y, entity.raised ? depths_.at(entity.id)[point] : 0.0};
}

// Common heights differ mainly in their high bits: 2.5 is 0x4004000000000000. The multiplication
// and shift spread those over the hash. A collision only costs time, as the keys are then compared
// in full.
std::size_t Drawing::TextFormatHash::operator()(const TextFormatKey& key) const {
    std::size_t hash = key.height;
    for (std::uint64_t part : {key.rotation, key.rest})
        hash = hash * 0x9E3779B97F4A7C15ULL + part + (hash >> 29);
    return hash;
}

// Texts with the same bits in all five properties share one entry. Style, horizontal and vertical
// are packed into one number: style 3, horizontal 1 and vertical 2 give 0x0000000300010002. The
// casts to 16 unsigned bits keep a negative justification from spilling over the fields above it.
std::uint32_t Drawing::textFormat(const TextShape& text) {
    const TextFormatKey key{std::bit_cast<std::uint64_t>(text.height), std::bit_cast<std::uint64_t>(text.rotation),
                            std::uint64_t{text.style} << 32 |
                                std::uint64_t{static_cast<std::uint16_t>(text.horizontal)} << 16 |
                                static_cast<std::uint16_t>(text.vertical)};
    // The index offered is the one the next format would get, so for a new key the push below must
    // follow at once to make it valid.
    const auto [found, added] = textFormatIndex_.emplace(key, static_cast<std::uint32_t>(textFormats_.size()));
    if (added)
        textFormats_.push_back({text.height, text.rotation, text.style, text.horizontal, text.vertical});
    return found->second;
}

// Values kept as bytes are decoded anew on each call, and the decoder must have been set by then.
UString Drawing::textValue(std::uint32_t slot) const {
    const StoredText& stored = texts_[slot];
    if (stored.valueSize == kHeldValue)
        return heldValues_.at(slot);
    return decoder_->decode(std::string_view(valueBytes_).substr(stored.valueBegin, stored.valueSize));
}

// All entities of a kind share one type name, the one given with the latest of them; only those
// without a shape carry their own.
NameIndex Drawing::type(const Entity& entity) const {
    return entity.kind == ShapeKind::None ? entity.slot : kindTypes_[static_cast<std::size_t>(entity.kind)];
}

std::uint64_t Drawing::handle(const Entity& entity) const {
    if (!entity.hasHandle)
        return 0;
    // Only handles that differ from the id are listed, so a miss means the id is the handle.
    const auto found = handles_.find(entity.id);
    return found != handles_.end() ? found->second : static_cast<std::uint64_t>(entity.id);
}

LineShape Drawing::line(const Entity& entity) const {
    const StoredLine& stored = lines_[entity.slot];
    return {withDepth(entity, stored.startX, stored.startY, 0), withDepth(entity, stored.endX, stored.endY, 1)};
}

TextShape Drawing::text(const Entity& entity) const {
    const StoredText& stored = texts_[entity.slot];
    const TextFormat& format = textFormats_[stored.format];
    // The values are matched to the fields of TextShape by position, so their order here must
    // follow its declaration.
    return {textValue(entity.slot),
            format.height,
            format.rotation,
            format.style,
            format.horizontal,
            format.vertical,
            withDepth(entity, stored.insertionX, stored.insertionY, 0),
            withDepth(entity, stored.alignmentX, stored.alignmentY, 1)};
}

Shape Drawing::shape(const Entity& entity) const {
    switch (entity.kind) {
    case ShapeKind::None:
        return {};
    case ShapeKind::Line:
        return line(entity);
    case ShapeKind::LWPolyline:
    case ShapeKind::Polyline:
        return polylines_[entity.slot];
    case ShapeKind::Text:
        return text(entity);
    case ShapeKind::Circle:
        return circles_[entity.slot];
    case ShapeKind::Arc:
        return arcs_[entity.slot];
    case ShapeKind::MText:
        return mtexts_[entity.slot];
    case ShapeKind::Insert:
        return inserts_[entity.slot];
    }
    return {};
}

// Undo comes through here as well, with recording switched off. The changed flag is left to the
// caller: an edit sets it, undo puts the old one back.
void Drawing::setText(Entity& entity, const TextShape& text) {
    // Taken before anything is overwritten, with the old text decoded and its depths included.
    record({UndoRecord::Edit::TextSet, entity.id, entity.changed, this->text(entity)});
    StoredText& stored = texts_[entity.slot];
    // Once edited, the value is held: the file's bytes no longer give it.
    if (stored.valueSize == kHeldValue || textValue(entity.slot) != text.value) {
        heldValues_[entity.slot] = text.value;
        stored.valueSize = kHeldValue;
    }
    stored.insertionX = text.insertion[0];
    stored.insertionY = text.insertion[1];
    stored.alignmentX = text.alignmentPoint[0];
    stored.alignmentY = text.alignmentPoint[1];
    // The old format may serve other texts, so it is not altered; this text is pointed at another
    // entry.
    stored.format = textFormat(text);
    setDepths(entity, text.insertion[2], text.alignmentPoint[2]);
}

// The insertion point is stored with its z, so unlike setText this has no depths to set.
void Drawing::setMText(Entity& entity, const MTextShape& mtext) {
    UndoRecord before{UndoRecord::Edit::MTextSet, entity.id, entity.changed, {}, mtexts_[entity.slot]};
    record(std::move(before));
    mtexts_[entity.slot] = mtext;
}

// The map names the reference, and the attribute's place is then looked up by id. An erased
// reference counts as none, but its map entries stay, so its attributes can be reached again once
// undo revives it.
std::optional<std::pair<EntityId, std::size_t>> Drawing::attributeOwner(EntityId attribute) const {
    const auto owner = attributeOwners_.find(attribute);
    if (owner == attributeOwners_.end())
        return std::nullopt;
    const Entity* reference = find(owner->second);
    if (!reference)
        return std::nullopt;
    const std::vector<AttributeShape>& attributes = inserts_[reference->slot].attributes;
    for (std::size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].id == attribute)
            return std::pair{owner->second, i};
    return std::nullopt;
}

bool Drawing::setAttributeValue(EntityId attribute, const UString& value) {
    const auto owner = attributeOwner(attribute);
    if (!owner)
        return false;
    Entity& reference = *find(owner->first);
    // The whole reference is saved, because undo puts it back as one piece.
    UndoRecord before{UndoRecord::Edit::InsertSet, reference.id, reference.changed, {}, {}, inserts_[reference.slot]};
    record(std::move(before));
    inserts_[reference.slot].attributes[owner->second].text.value = value;
    markChanged(reference);
    return true;
}

// The reference must already be in the list, so that its own id counts as taken.
void Drawing::placeAttributes(Entity& reference) {
    for (AttributeShape& attribute : inserts_[reference.slot].attributes) {
        const bool fits = attribute.id > 0 && attribute.id < kFirstUnhandledId;
        if (!fits || taken(attribute.id) || attributeOwners_.count(attribute.id))
            attribute.id = freshUnhandledId();
        // Entered within the loop, so that a second attribute with the same id in this reference
        // finds it used and gets a fresh one.
        attributeOwners_.emplace(attribute.id, reference.id);
    }
}

} // namespace qv::standin

#include "host/com/com_block_views.h"

#include "host/com/com_entity.h"

namespace qv::host::com {

UString ComBlock::Name() {
    return block_.get(u"Name").toString(u"Name");
}

Point ComBlock::Origin() {
    return block_.get(u"Origin").toPoint(u"Origin");
}

int ComBlock::Count() {
    return block_.get(u"Count").toInt32(u"Count");
}

std::unique_ptr<Entity> ComBlock::Item(int index) {
    const Variant position = Variant::int32(index);
    return std::make_unique<ComEntity>(Dispatch(block_.call(u"Item", {&position}).toObject(u"Item")));
}

// The name of the block the reference draws. A dynamic block's reference draws an anonymous block made for its
// present shape, whose name this is; the name the user gave the block (EffectiveName) would draw its first shape.
UString ComBlockReference::Name() {
    return reference_.get(u"Name").toString(u"Name");
}

Point ComBlockReference::InsertionPoint() {
    return reference_.get(u"InsertionPoint").toPoint(u"InsertionPoint");
}

double ComBlockReference::XScaleFactor() {
    return reference_.get(u"XScaleFactor").toDouble(u"XScaleFactor");
}

double ComBlockReference::YScaleFactor() {
    return reference_.get(u"YScaleFactor").toDouble(u"YScaleFactor");
}

double ComBlockReference::ZScaleFactor() {
    return reference_.get(u"ZScaleFactor").toDouble(u"ZScaleFactor");
}

double ComBlockReference::Rotation() {
    return reference_.get(u"Rotation").toDouble(u"Rotation");
}

// Asked first whether there are any, as a reference without attributes need not answer GetAttributes with an
// array at all.
std::vector<std::unique_ptr<Entity>> ComBlockReference::GetAttributes() {
    std::vector<std::unique_ptr<Entity>> attributes;
    if (!reference_.get(u"HasAttributes").toBool(u"HasAttributes"))
        return attributes;
    for (ComPtr<IDispatch>& attribute : reference_.call(u"GetAttributes").toObjects(u"GetAttributes"))
        attributes.push_back(std::make_unique<ComEntity>(Dispatch(std::move(attribute))));
    return attributes;
}

// The definitions are the drawing's, reached through the document that holds the reference.
std::unique_ptr<Block> ComBlockReference::Definition() {
    const Dispatch document(reference_.get(u"Document").toObject(u"Document"));
    const Dispatch blocks(document.get(u"Blocks").toObject(u"Blocks"));
    const Variant name = Variant::string(Name());
    return std::make_unique<ComBlock>(Dispatch(blocks.call(u"Item", {&name}).toObject(u"Item")));
}

} // namespace qv::host::com

#include "host/com/com_entity.h"

namespace qv::host::com {

// An object keeps its class for life, so the host is asked once per reference.
UString ComEntity::EntityName() {
    if (!name_)
        name_ = entity_.get(u"EntityName").toString(u"EntityName");
    return *name_;
}

// An attribute's object has the text members, though not the text interface: it is read as a text late-bound.
Text* ComEntity::queryText() {
    if (Text* text = view(text_, kIidText))
        return text;
    if (EntityName() == u"AcDbAttribute")
        text_ = std::make_unique<ComText>(entity_);
    return text_->get();
}

MText* ComEntity::queryMText() {
    return named(mtext_, u"AcDbMText");
}

BlockReference* ComEntity::queryBlockReference() {
    return named(reference_, u"AcDbBlockReference");
}

Attribute* ComEntity::queryAttribute() {
    return named(attribute_, u"AcDbAttribute");
}

Table* ComEntity::queryTable() {
    return named(table_, u"AcDbTable");
}

// The 64-bit id: the 32-bit ObjectID32 of the model cannot hold every id of a 64-bit host.
ObjectId ComEntity::ObjectID() {
    return entity_.get(u"ObjectID").toInt64(u"ObjectID");
}

std::unique_ptr<Entity> ComEntity::Copy() {
    return std::make_unique<ComEntity>(Dispatch(entity_.call(u"Copy").toObject(u"Copy")));
}

void ComEntity::Delete() {
    entity_.call(u"Delete");
}

void ComEntity::Update() {
    entity_.call(u"Update");
}

} // namespace qv::host::com

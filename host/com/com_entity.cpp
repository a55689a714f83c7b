#include "host/com/com_entity.h"

namespace qv::host::com {

UString ComEntity::EntityName() {
    return entity_.get(u"EntityName").toString(u"EntityName");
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

#pragma once
// An entity of the host's drawing reached through its automation object.
#include "host/com/com_block_views.h"
#include "host/com/com_entity_views.h"
#include "host/com/host_interfaces.h"

#include <optional>

namespace qv::host::com {

class ComEntity : public Entity {
public:
    explicit ComEntity(Dispatch entity) : entity_(std::move(entity)) {}

    UString EntityName() override;
    ObjectId ObjectID() override;
    std::unique_ptr<Entity> Copy() override;
    void Delete() override;
    void Update() override;

    Line* queryLine() override { return view(line_, kIidLine); }
    LWPolyline* queryPolyline() override { return view(polyline_, kIidLWPolyline); }
    Text* queryText() override;
    MText* queryMText() override;
    BlockReference* queryBlockReference() override;
    Attribute* queryAttribute() override;
    Table* queryTable() override;

private:
    // The late-bound view of the objects of class name, answered from the class name alone.
    template <class View>
    View* named(std::optional<std::unique_ptr<View>>& slot, std::u16string_view name) {
        if (!slot)
            slot = EntityName() == name ? std::make_unique<View>(entity_) : nullptr;
        return slot->get();
    }

    // Asks the host once per interface; the answer, a view or none, is kept with this reference.
    template <class View>
    View* view(std::optional<std::unique_ptr<View>>& slot, const IID& iid) {
        if (!slot) {
            ComPtr<IDispatch> typed = entity_.query(iid);
            slot = typed ? std::make_unique<View>(Dispatch(std::move(typed))) : nullptr;
        }
        return slot->get();
    }

    Dispatch entity_;
    std::optional<std::unique_ptr<ComLine>> line_;
    std::optional<std::unique_ptr<ComPolyline>> polyline_;
    std::optional<std::unique_ptr<ComText>> text_;
    std::optional<UString> name_;
    std::optional<std::unique_ptr<ComMText>> mtext_;
    std::optional<std::unique_ptr<ComBlockReference>> reference_;
    std::optional<std::unique_ptr<ComAttribute>> attribute_;
    std::optional<std::unique_ptr<ComTable>> table_;
};

} // namespace qv::host::com

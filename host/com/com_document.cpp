#include "host/com/com_document.h"

#include "host/com/com_entity.h"
#include "host/com/com_error.h"
#include "host/com/com_selection.h"

namespace qv::host::com {

UString ComDocument::FullName() {
    return document_.get(u"FullName").toString(u"FullName");
}

namespace {

// The host hands out one automation object per open drawing, and COM gives one object one IUnknown pointer;
// holding a reference keeps the pointer from being given to a drawing opened later.
class ComOpening final : public DocumentOpening {
public:
    explicit ComOpening(ComPtr<IUnknown> identity) : identity_(std::move(identity)) {}
    bool sameAs(const DocumentOpening& other) const override {
        const auto* opening = dynamic_cast<const ComOpening*>(&other);
        return opening && opening->identity_.get() == identity_.get();
    }

private:
    ComPtr<IUnknown> identity_;
};

} // namespace

std::shared_ptr<const DocumentOpening> ComDocument::Opening() {
    ComPtr<IUnknown> identity;
    check(document_.object()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put())), u"Document");
    return std::make_shared<ComOpening>(std::move(identity));
}

std::unique_ptr<host::SelectionSets> ComDocument::SelectionSets() {
    return std::make_unique<ComSelectionSets>(Dispatch(document_.get(u"SelectionSets").toObject(u"SelectionSets")));
}

std::unique_ptr<Entity> ComDocument::ObjectIdToObject(ObjectId id) {
    const Variant objectId = Variant::int64(id);
    return std::make_unique<ComEntity>(
        Dispatch(document_.call(u"ObjectIdToObject", {&objectId}).toObject(u"ObjectIdToObject")));
}

void ComDocument::Regen(int viewport) {
    const Variant which = Variant::int32(viewport);
    document_.call(u"Regen", {&which});
}

void ComDocument::StartUndoMark() {
    document_.call(u"StartUndoMark", {});
}

void ComDocument::EndUndoMark() {
    document_.call(u"EndUndoMark", {});
}

std::unique_ptr<Document> ComApplication::ActiveDocument() {
    return std::make_unique<ComDocument>(Dispatch(application_.get(u"ActiveDocument").toObject(u"ActiveDocument")));
}

// A window handle travels as a pointer-sized integer; read it as 64 bits so that neither width loses it.
WindowHandle ComApplication::HWND() {
    return static_cast<WindowHandle>(application_.get(u"HWND").toInt64(u"HWND"));
}

} // namespace qv::host::com

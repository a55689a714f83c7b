/*
 * Adapts the host's application and drawing objects to the Application and Document interfaces,
 * each class forwarding to the one Dispatch it owns. ActiveDocument wraps its result anew on each
 * call, so two ComDocument objects may stand for one drawing; compare their Opening results, not
 * their addresses.
 */
#pragma once
// The host application and its active drawing, through their automation objects.
#include "host/automation.h"
#include "host/com/dispatch.h"

namespace qv::host::com {

class ComDocument : public Document {
public:
    explicit ComDocument(Dispatch document) : document_(std::move(document)) {}

    UString FullName() override;
    std::shared_ptr<const DocumentOpening> Opening() override;
    std::unique_ptr<host::SelectionSets> SelectionSets() override;
    std::unique_ptr<Entity> ObjectIdToObject(ObjectId id) override;
    void Regen(int viewport) override;
    // Nothing here ends the mark on destruction, so the caller must pair it with EndUndoMark, also
    // when work in between throws.
    void StartUndoMark() override;
    void EndUndoMark() override;

private:
    Dispatch document_;
};

class ComApplication : public Application {
public:
    explicit ComApplication(Dispatch application) : application_(std::move(application)) {}

    std::unique_ptr<Document> ActiveDocument() override;
    WindowHandle HWND() override;

private:
    Dispatch application_;
};

} // namespace qv::host::com

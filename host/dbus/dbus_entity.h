#pragma once
// A reference to an entity of the host's drawing, addressed on the wire by its ObjectID. One object serves the
// entity and whichever typed views the host said it offers.
#include "host/automation.h"
#include "host/dbus/dbus_link.h"

#include <memory>

namespace qv::host::dbus {

class DBusEntity : public Entity, public Line, public LWPolyline, public Text {
public:
    DBusEntity(std::shared_ptr<const DBusLink> link, ObjectId id, int views)
        : link_(std::move(link)), id_(id), views_(views) {}

    // From the (id, views) pair the host hands over for each entity reference.
    static std::unique_ptr<Entity> fromReply(std::shared_ptr<const DBusLink> link, const QVariantList& reply);

    UString EntityName() override;
    ObjectId ObjectID() override;
    std::unique_ptr<Entity> Copy() override;
    void Delete() override;
    void Update() override;

    Line* queryLine() override { return views_ & kLineView ? this : nullptr; }
    LWPolyline* queryPolyline() override { return views_ & kPolylineView ? this : nullptr; }
    Text* queryText() override { return views_ & kTextView ? this : nullptr; }

    Point StartPoint() override;
    Point EndPoint() override;
    std::vector<double> Coordinates() override;
    bool Closed() override;
    UString TextString() override;
    void setTextString(const UString& value) override;
    int Alignment() override;
    Point InsertionPoint() override;
    void setInsertionPoint(const Point& value) override;
    Point TextAlignmentPoint() override;
    void setTextAlignmentPoint(const Point& value) override;

private:
    QVariantList call(const Method& method, const QVariantList& more = {}) const;
    Point pointCall(const Method& method) const;

    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
    int views_;
};

} // namespace qv::host::dbus

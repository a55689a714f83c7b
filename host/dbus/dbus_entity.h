/*
 * Declares host entities as light proxies made of a shared link, an ObjectID, a set of view bits
 * and a class name. A DBusEntity is itself the line, polyline and single-line text view, and holds
 * the remaining views as members built on the same link and id. Callers ask a query method for a
 * view and get null when its bit is not set. Constructing a proxy sends nothing; traffic begins
 * when a property or an operation is called.
 */
#pragma once
// A reference to an entity of the host's drawing, addressed on the wire by its ObjectID. One object serves the
// entity and whichever typed views the host said it offers; its id and class name came with the reference.
#include "host/automation.h"
#include "host/dbus/dbus_link.h"

#include <memory>

namespace qv::host::dbus {

// The paragraph text view of an entity; its members share names with the single-line text's, so it is an
// object of its own.
class DBusMText : public MText {
public:
    DBusMText(std::shared_ptr<const DBusLink> link, ObjectId id) : link_(std::move(link)), id_(id) {}

    UString TextString() override;
    void setTextString(const UString& value) override;
    Point InsertionPoint() override;
    void setInsertionPoint(const Point& value) override;
    int AttachmentPoint() override;
    double Width() override;
    double Height() override;
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override;
    MTextReading readMText() override;

private:
    // Puts id_ in front of the arguments in more, which may be left out for a method that takes
    // the id alone.
    QVariantList call(const Method& method, const QVariantList& more = {}) const;

    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
};

// The block reference view of an entity: its definition is reached through it.
class DBusBlockReference : public BlockReference {
public:
    DBusBlockReference(std::shared_ptr<const DBusLink> link, ObjectId id) : link_(std::move(link)), id_(id) {}

    UString Name() override;
    Point InsertionPoint() override;
    double XScaleFactor() override;
    double YScaleFactor() override;
    double ZScaleFactor() override;
    double Rotation() override;
    // The attributes returned hold their own share of the link, so they stay usable after this
    // view is gone.
    std::vector<std::unique_ptr<Entity>> GetAttributes() override;
    // The block keeps the link and this reference's id rather than a pointer to this object, so it
    // may outlive the view.
    std::unique_ptr<Block> Definition() override;

private:
    double number(const Method& method) const;

    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
};

// The table view of an entity.
class DBusTable : public Table {
public:
    // Takes the link and ObjectID of the DBusEntity that holds it.
    DBusTable(std::shared_ptr<const DBusLink> link, ObjectId id) : link_(std::move(link)), id_(id) {}

    int Rows() override;
    int Columns() override;
    UString GetText(int row, int col) override;
    void SetText(int row, int col, const UString& text) override;
    bool IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) override;
    Point InsertionPoint() override;
    double GetRowHeight(int row) override;
    double GetColumnWidth(int col) override;
    TableReading readTable() override;

private:
    QVariantList call(const Method& method, const QVariantList& more = {}) const;

    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
};

// The attribute view of an entity, limited to the tag and the visibility. Whether the same entity
// can also be read as text depends on the other bits of its DBusEntity.
class DBusAttribute : public Attribute {
public:
    DBusAttribute(std::shared_ptr<const DBusLink> link, ObjectId id) : link_(std::move(link)), id_(id) {}

    UString TagString() override;
    bool Invisible() override;

private:
    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
};

// Inherits the views whose member names can share one object, so the query methods can return this
// for them. TextString, InsertionPoint and GetBoundingBox here belong to the single-line text; the
// views with clashing names are the members at the end.
class DBusEntity : public Entity, public Line, public LWPolyline, public Text {
public:
    // The views copy link_, not the parameter link, which has been moved from by then. This works
    // because members are initialised in the order of their declaration, so link_ has to stay
    // declared ahead of them.
    DBusEntity(std::shared_ptr<const DBusLink> link, ObjectId id, int views, UString className)
        : link_(std::move(link)), id_(id), views_(views), className_(std::move(className)), mtext_(link_, id),
          reference_(link_, id), attribute_(link_, id), table_(link_, id) {}

    // From the entity reference the host hands over (kEntityReference).
    static std::unique_ptr<Entity> fromReply(std::shared_ptr<const DBusLink> link, const QVariantList& reply);

    UString EntityName() override { return className_; }
    ObjectId ObjectID() override { return id_; }
    std::unique_ptr<Entity> Copy() override;
    void Delete() override;
    void Update() override;

    // The bit test binds before the conditional. With views_ at 36 (4 + 32), queryText and
    // queryAttribute give a pointer and the other five give null. The pointers lead to this object
    // or into its members: the entity owns them, and they must not be deleted or used after it is
    // destroyed.
    Line* queryLine() override { return views_ & kLineView ? this : nullptr; }
    LWPolyline* queryPolyline() override { return views_ & kPolylineView ? this : nullptr; }
    Text* queryText() override { return views_ & kTextView ? this : nullptr; }
    MText* queryMText() override { return views_ & kMTextView ? &mtext_ : nullptr; }
    BlockReference* queryBlockReference() override { return views_ & kBlockReferenceView ? &reference_ : nullptr; }
    Attribute* queryAttribute() override { return views_ & kAttributeView ? &attribute_ : nullptr; }
    Table* queryTable() override { return views_ & kTableView ? &table_ : nullptr; }

    // The view methods from here on do not look at views_; they send their call whatever the
    // entity is, so callers should come through the matching query method.
    Point StartPoint() override;
    Point EndPoint() override;
    LineReading readLine() override;
    std::vector<double> Coordinates() override;
    bool Closed() override;
    PolylineReading readPolyline() override;
    UString TextString() override;
    void setTextString(const UString& value) override;
    int Alignment() override;
    Point InsertionPoint() override;
    void setInsertionPoint(const Point& value) override;
    Point TextAlignmentPoint() override;
    void setTextAlignmentPoint(const Point& value) override;
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override;
    TextReading readText() override;

private:
    QVariantList call(const Method& method, const QVariantList& more = {}) const;
    Point pointCall(const Method& method) const;

    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
    // EntityView bits as the host gave them with the reference; they are not refreshed afterwards.
    int views_;
    UString className_;
    // The views are held by value, so they exist even when their bit is not set, and queries
    // allocate nothing.
    DBusMText mtext_;
    DBusBlockReference reference_;
    DBusAttribute attribute_;
    DBusTable table_;
};

} // namespace qv::host::dbus

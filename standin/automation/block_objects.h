#pragma once
// Block references, their attributes and block definitions of a stand-in drawing through the automation
// interfaces. An attribute's value is written as the host writes it; the entities of a block definition are read
// only here, since the file's BLOCKS section is written back as it was read.
#include "host/automation.h"
#include "standin/automation/entity_object.h"
#include "standin/drawing/block_table.h"

#include <memory>

namespace qv::standin {

// An attribute of a block reference: a text of its own, reached by its id.
class AttributeObject : public host::Entity, public host::Text, public host::Attribute {
public:
    AttributeObject(Drawing& drawing, EntityId id) : drawing_(drawing), id_(id) {}

    UString EntityName() override { return u"AcDbAttribute"; }
    host::ObjectId ObjectID() override;
    std::unique_ptr<host::Entity> Copy() override;
    void Delete() override;
    void Update() override;
    host::Line* queryLine() override { return nullptr; }
    host::LWPolyline* queryPolyline() override { return nullptr; }
    host::Text* queryText() override { return this; }
    host::Attribute* queryAttribute() override { return this; }

    UString TextString() override { return shape().text.value; }
    void setTextString(const UString& value) override;
    int Alignment() override;
    Point InsertionPoint() override { return shape().text.insertion; }
    void setInsertionPoint(const Point& value) override;
    Point TextAlignmentPoint() override;
    void setTextAlignmentPoint(const Point& value) override;
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override;

    UString TagString() override { return shape().tag; }
    bool Invisible() override { return shape().invisible; }

private:
    const AttributeShape& shape();

    Drawing& drawing_;
    EntityId id_;
};

// An attribute of a reference inside a block definition, read only as the block's other entities are.
class NestedAttributeObject : public AttributeObject {
public:
    NestedAttributeObject(std::shared_ptr<const BlockTable> table, EntityId id);
    void setTextString(const UString& value) override;

private:
    std::shared_ptr<const BlockTable> table_;
};

// What a block reference's view reads off its shape, for a reference of the drawing and one inside a block alike.
class InsertShapeView : public host::BlockReference {
public:
    UString Name() override { return shape().block; }
    Point InsertionPoint() override { return shape().insertion; }
    double XScaleFactor() override { return shape().xScale; }
    double YScaleFactor() override { return shape().yScale; }
    double ZScaleFactor() override { return shape().zScale; }
    double Rotation() override;

protected:
    virtual const InsertShape& shape() = 0;
};

// The block view of an INSERT of the drawing.
class BlockReferenceView : public InsertShapeView {
public:
    BlockReferenceView(Drawing& drawing, EntityId id) : drawing_(drawing), id_(id) {}

    std::vector<std::unique_ptr<host::Entity>> GetAttributes() override;
    std::unique_ptr<host::Block> Definition() override;

private:
    const InsertShape& shape() override;

    Drawing& drawing_;
    EntityId id_;
};

// A reference inside a block definition: it draws the block it names from the same table.
class NestedReferenceView : public InsertShapeView {
public:
    NestedReferenceView(std::shared_ptr<const BlockTable> table, EntityId id) : table_(std::move(table)), id_(id) {}

    std::vector<std::unique_ptr<host::Entity>> GetAttributes() override;
    std::unique_ptr<host::Block> Definition() override;

private:
    const InsertShape& shape() override;

    std::shared_ptr<const BlockTable> table_;
    EntityId id_;
};

// An entity of a block definition. Its drawing is the block table's, which no writer writes: a change could
// never reach the file, so every change is refused.
class BlockMemberObject : public EntityObject {
public:
    BlockMemberObject(std::shared_ptr<const BlockTable> table, EntityId id);

    std::unique_ptr<host::Entity> Copy() override;
    void Delete() override;
    void setTextString(const UString& value) override;
    void setInsertionPoint(const Point& value) override;
    void setTextAlignmentPoint(const Point& value) override;
    host::BlockReference* queryBlockReference() override;

private:
    std::shared_ptr<const BlockTable> table_;
    std::unique_ptr<NestedReferenceView> nested_;
};

class BlockObject : public host::Block {
public:
    BlockObject(std::shared_ptr<const BlockTable> table, const BlockDefinition& definition)
        : table_(std::move(table)), definition_(definition) {}

    UString Name() override { return definition_.name; }
    Point Origin() override { return definition_.base; }
    int Count() override { return static_cast<int>(definition_.members.size()); }
    std::unique_ptr<host::Entity> Item(int index) override;

private:
    std::shared_ptr<const BlockTable> table_;
    const BlockDefinition& definition_;
};

// The definition of the named block in the table, or a HostError as the host gives for a block it lacks.
std::unique_ptr<host::Block> blockDefinition(const std::shared_ptr<const BlockTable>& table, const UString& name);

} // namespace qv::standin

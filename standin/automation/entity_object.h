#pragma once
// A reference to one entity of a stand-in drawing through the automation interfaces.
#include "host/automation.h"
#include "standin/automation/table_object.h"
#include "standin/drawing/drawing.h"

#include <memory>

namespace qv::standin {

// A paragraph text answers through the same members as a single-line text where the interfaces share them
// (TextString, InsertionPoint, GetBoundingBox): one object, the entity, behind every view of it.
class EntityObject : public host::Entity,
                     public host::Line,
                     public host::LWPolyline,
                     public host::Text,
                     public host::MText {
public:
    EntityObject(Drawing& drawing, EntityId id) : drawing_(drawing), id_(id), table_(drawing, id) {}

    UString EntityName() override;
    host::ObjectId ObjectID() override;
    std::unique_ptr<host::Entity> Copy() override;
    void Delete() override;
    void Update() override;

    host::Line* queryLine() override;
    host::LWPolyline* queryPolyline() override;
    host::Text* queryText() override;
    host::MText* queryMText() override;
    host::BlockReference* queryBlockReference() override;
    host::Table* queryTable() override;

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
    // The box the host program draws the text in, its width estimated from the characters.
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override;

    int AttachmentPoint() override;
    double Width() override;
    double Height() override;

private:
    standin::Entity& live();
    bool isType(std::u16string_view type);
    TextShape text();
    bool isMText();
    MTextShape mtext();
    void setMText(const MTextShape& shape);
    // Moves one of the text's points and the carried one (when given) by the same displacement.
    void movePoint(Point TextShape::*point, const Point& value, Point TextShape::*carried);
    void setText(const TextShape& shape);

    Drawing& drawing_;
    EntityId id_;
    std::unique_ptr<host::BlockReference> reference_;
    TableObject table_;
};

} // namespace qv::standin

#pragma once
// The typed interfaces of an entity, each over the interface reference QueryInterface gave for it.
#include "host/automation.h"
#include "host/com/dispatch.h"

namespace qv::host::com {

class ComLine : public Line {
public:
    explicit ComLine(Dispatch line) : line_(std::move(line)) {}
    Point StartPoint() override;
    Point EndPoint() override;

private:
    Dispatch line_;
};

class ComPolyline : public LWPolyline {
public:
    explicit ComPolyline(Dispatch polyline) : polyline_(std::move(polyline)) {}
    std::vector<double> Coordinates() override;
    bool Closed() override;

private:
    Dispatch polyline_;
};

class ComText : public Text {
public:
    explicit ComText(Dispatch text) : text_(std::move(text)) {}
    UString TextString() override;
    void setTextString(const UString& value) override;
    int Alignment() override;
    Point InsertionPoint() override;
    void setInsertionPoint(const Point& value) override;
    Point TextAlignmentPoint() override;
    void setTextAlignmentPoint(const Point& value) override;
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override;

private:
    Dispatch text_;
};

// A paragraph text, reached late-bound through the entity's own automation object: the host's paragraph text
// interface is not one the tool asks for by its id, so the entity's class name decides whether the object is one.
class ComMText : public MText {
public:
    explicit ComMText(Dispatch mtext) : mtext_(std::move(mtext)) {}
    UString TextString() override;
    void setTextString(const UString& value) override;
    Point InsertionPoint() override;
    void setInsertionPoint(const Point& value) override;
    int AttachmentPoint() override;
    double Width() override;
    double Height() override;
    void GetBoundingBox(Point& minPoint, Point& maxPoint) override;

private:
    Dispatch mtext_;
};

} // namespace qv::host::com

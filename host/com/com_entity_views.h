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

// An attribute of a block reference answers on its own object as well: its value and position through the text
// members (a ComText over the same object), its tag and visibility here.
class ComAttribute : public Attribute {
public:
    explicit ComAttribute(Dispatch attribute) : attribute_(std::move(attribute)) {}
    UString TagString() override;
    bool Invisible() override;

private:
    Dispatch attribute_;
};

// A table object, late-bound on the entity's own object as a paragraph text is.
class ComTable : public Table {
public:
    explicit ComTable(Dispatch table) : table_(std::move(table)) {}
    int Rows() override;
    int Columns() override;
    UString GetText(int row, int col) override;
    void SetText(int row, int col, const UString& text) override;
    bool IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) override;
    Point InsertionPoint() override;
    double GetRowHeight(int row) override;
    double GetColumnWidth(int col) override;

private:
    Dispatch table_;
};

} // namespace qv::host::com

#pragma once
// The DXF group codes the reader and writer look at, named for what their values hold. A number has several names
// where entity kinds use it for different things (40 is a text's height and a circle's radius).
namespace qv::standin::group {

// Starts every entity, section, table and the end of the file; the value says which.
constexpr int kStart = 0;
// A text's value, the value of $ACADVER.
constexpr int kPrimaryText = 1;
// A section's name, a block's name, an attribute's tag.
constexpr int kName = 2;
// The value of $DWGCODEPAGE; the pieces of an MTEXT value before its last.
constexpr int kAdditionalText = 3;
constexpr int kHandle = 5;
constexpr int kTextStyle = 7;
constexpr int kLayer = 8;
constexpr int kHeaderVariable = 9;

// Coordinates: x of an entity's first point in 10, of its second in 11 and so on; y ten above x, z twenty above.
constexpr int kFirstX = 10;
constexpr int kFirstY = 20;
constexpr int kSecondX = 11;
constexpr int kLastCoordinate = 39;

constexpr int kTextHeight = 40;
constexpr int kRadius = 40;
constexpr int kReferenceWidth = 41; // MTEXT
constexpr int kXScale = 41;         // INSERT
constexpr int kYScale = 42;
constexpr int kZScale = 43;
constexpr int kBulge = 42;
constexpr int kRotation = 50;
constexpr int kStartAngle = 50;
constexpr int kEndAngle = 51;
constexpr int kPaperSpace = 67;
constexpr int kFlags = 70;
constexpr int kAttachment = 71; // MTEXT
constexpr int kHorizontalJustification = 72;
constexpr int kVerticalJustification = 73;
constexpr int kAttributeVerticalJustification = 74; // ATTRIB, whose 73 is the field length
constexpr int kVertexCount = 90;                    // LWPOLYLINE
// A table cell's value record (from 301 or 300 to 304 ACVALUE_END): its flags, its data type and the string shown.
constexpr int kValueType = 90;
constexpr int kValueFlags = 93;
constexpr int kDisplayString = 302;
constexpr int kValueEnd = 304;
// Names the class whose groups follow ("AcDbText", "AcDbLayout").
constexpr int kSubclass = 100;
// "{name" opens a group of an application's tags, "}" closes it.
constexpr int kApplicationGroup = 102;
// The handle of a dimension style; handles of table entries count among the handles a file uses.
constexpr int kDimensionStyleHandle = 105;
constexpr int kOwner = 330;
constexpr int kComment = 999;

constexpr bool isCoordinate(int code) {
    return code >= kFirstX && code <= kLastCoordinate;
}
// Which point of the entity a coordinate belongs to: 0 for the first (10, 20, 30), 1 for the second, ...
constexpr int pointOf(int code) {
    return code % 10;
}
// 0 for x, 1 for y, 2 for z.
constexpr int axisOf(int code) {
    return code / 10 - 1;
}
constexpr int coordinateCode(int point, int axis) {
    return kFirstX + 10 * axis + point;
}

} // namespace qv::standin::group

/*
 * Reads and changes lines, polylines, texts, attributes and tables by calling the host's members
 * by name. Each method makes one call on the Dispatch its view holds and converts the result to a
 * C++ type. Nothing is cached, so every read goes back to the host and a value read before a
 * change may be stale after it. Where the host answers through out-parameters, the method lends it
 * references to locals and copies them out once the call returns.
 */
#include "host/com/com_entity_views.h"

namespace qv::host::com {

Point ComLine::StartPoint() {
    return line_.get(u"StartPoint").toPoint(u"StartPoint");
}

Point ComLine::EndPoint() {
    return line_.get(u"EndPoint").toPoint(u"EndPoint");
}

// The vertices come as one flat list, x and y in turn, so three vertices give six numbers.
std::vector<double> ComPolyline::Coordinates() {
    return polyline_.get(u"Coordinates").toDoubles(u"Coordinates");
}

bool ComPolyline::Closed() {
    return polyline_.get(u"Closed").toBool(u"Closed");
}

UString ComText::TextString() {
    return text_.get(u"TextString").toString(u"TextString");
}

void ComText::setTextString(const UString& value) {
    text_.put(u"TextString", Variant::string(value));
}

// Decides which point places the text: InsertionPoint when left-aligned, both points when aligned
// or fitted between two, otherwise TextAlignmentPoint. Read it before moving a text.
int ComText::Alignment() {
    return text_.get(u"Alignment").toInt32(u"Alignment");
}

Point ComText::InsertionPoint() {
    return text_.get(u"InsertionPoint").toPoint(u"InsertionPoint");
}

void ComText::setInsertionPoint(const Point& value) {
    text_.put(u"InsertionPoint", Variant::point(value));
}

Point ComText::TextAlignmentPoint() {
    return text_.get(u"TextAlignmentPoint").toPoint(u"TextAlignmentPoint");
}

void ComText::setTextAlignmentPoint(const Point& value) {
    text_.put(u"TextAlignmentPoint", Variant::point(value));
}

namespace {

// The host gives the corners back through two [out] variants.
void boundingBox(const Dispatch& entity, Point& minPoint, Point& maxPoint) {
    // These two own the results; lowOut and highOut only refer to them, so they must outlive the
    // call.
    Variant low, high;
    const Variant lowOut = Variant::reference(low.put());
    const Variant highOut = Variant::reference(high.put());
    entity.call(u"GetBoundingBox", {&lowOut, &highOut});
    minPoint = low.toPoint(u"GetBoundingBox");
    maxPoint = high.toPoint(u"GetBoundingBox");
}

} // namespace

void ComText::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    boundingBox(text_, minPoint, maxPoint);
}

UString ComMText::TextString() {
    return mtext_.get(u"TextString").toString(u"TextString");
}

void ComMText::setTextString(const UString& value) {
    mtext_.put(u"TextString", Variant::string(value));
}

Point ComMText::InsertionPoint() {
    return mtext_.get(u"InsertionPoint").toPoint(u"InsertionPoint");
}

void ComMText::setInsertionPoint(const Point& value) {
    mtext_.put(u"InsertionPoint", Variant::point(value));
}

// Says which point of the text's frame InsertionPoint marks, so a position means little without
// it.
int ComMText::AttachmentPoint() {
    return mtext_.get(u"AttachmentPoint").toInt32(u"AttachmentPoint");
}

double ComMText::Width() {
    return mtext_.get(u"Width").toDouble(u"Width");
}

double ComMText::Height() {
    return mtext_.get(u"Height").toDouble(u"Height");
}

void ComMText::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    boundingBox(mtext_, minPoint, maxPoint);
}

UString ComAttribute::TagString() {
    return attribute_.get(u"TagString").toString(u"TagString");
}

bool ComAttribute::Invisible() {
    return attribute_.get(u"Invisible").toBool(u"Invisible");
}

int ComTable::Rows() {
    return table_.get(u"Rows").toInt32(u"Rows");
}

int ComTable::Columns() {
    return table_.get(u"Columns").toInt32(u"Columns");
}

// Indices count from zero and pass through unchanged: in a table of 3 rows and 2 columns the last
// cell is (2, 1).
UString ComTable::GetText(int row, int col) {
    const Variant r = Variant::int32(row), c = Variant::int32(col);
    return table_.call(u"GetText", {&r, &c}).toString(u"GetText");
}

void ComTable::SetText(int row, int col, const UString& text) {
    const Variant r = Variant::int32(row), c = Variant::int32(col), value = Variant::string(text);
    table_.call(u"SetText", {&r, &c, &value});
}

// The range comes back through four [out] longs, which the host's model declares as such: a variant passed by
// reference in their place would not match them.
bool ComTable::IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) {
    // Starts as the cell's own range, so bounds the host leaves untouched still describe a single
    // cell: (2, 3) gives rows 2 to 2 and columns 3 to 3. The array is LONG because the host writes
    // through these addresses; the int results are copied afterwards.
    LONG bounds[4] = {row, row, col, col};
    const Variant r = Variant::int32(row), c = Variant::int32(col);
    const Variant outs[4] = {Variant::int32Reference(&bounds[0]), Variant::int32Reference(&bounds[1]),
                             Variant::int32Reference(&bounds[2]), Variant::int32Reference(&bounds[3])};
    // Arguments match by position: row, column, then lowest row, highest row, lowest column,
    // highest column.
    const bool merged =
        table_.call(u"IsMergedCell", {&r, &c, &outs[0], &outs[1], &outs[2], &outs[3]}).toBool(u"IsMergedCell");
    minRow = bounds[0];
    maxRow = bounds[1];
    minCol = bounds[2];
    maxCol = bounds[3];
    return merged;
}

Point ComTable::InsertionPoint() {
    return table_.get(u"InsertionPoint").toPoint(u"InsertionPoint");
}

// Covers one row only; a cell merged over rows 2 to 4 needs the heights of all three added up.
double ComTable::GetRowHeight(int row) {
    const Variant r = Variant::int32(row);
    return table_.call(u"GetRowHeight", {&r}).toDouble(u"GetRowHeight");
}

double ComTable::GetColumnWidth(int col) {
    const Variant c = Variant::int32(col);
    return table_.call(u"GetColumnWidth", {&c}).toDouble(u"GetColumnWidth");
}

} // namespace qv::host::com

#include "host/com/com_entity_views.h"

namespace qv::host::com {

Point ComLine::StartPoint() {
    return line_.get(u"StartPoint").toPoint(u"StartPoint");
}

Point ComLine::EndPoint() {
    return line_.get(u"EndPoint").toPoint(u"EndPoint");
}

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

// The host gives the corners back through two [out] variants.
void ComText::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    Variant low, high;
    const Variant lowOut = Variant::reference(low.put());
    const Variant highOut = Variant::reference(high.put());
    text_.call(u"GetBoundingBox", {&lowOut, &highOut});
    minPoint = low.toPoint(u"GetBoundingBox");
    maxPoint = high.toPoint(u"GetBoundingBox");
}

} // namespace qv::host::com

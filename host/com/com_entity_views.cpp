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

namespace {

// The host gives the corners back through two [out] variants.
void boundingBox(const Dispatch& entity, Point& minPoint, Point& maxPoint) {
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

} // namespace qv::host::com

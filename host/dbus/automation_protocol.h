#pragma once
// The wire protocol between the tool and a host that serves the automation object model on the session bus.
// Each object of the model has one path and one interface; the methods take the object's handle as their first
// argument (an entity's 64-bit ObjectID, a selection set's name), so that every operation is one round trip.
// The methods themselves are listed once, in automation_methods.h.
#include "base/geometry.h"
#include "base/ustring.h"

#include <optional>

#include <QList>
#include <QString>

namespace qv::host::dbus {

struct ObjectAddress {
    const char* path;
    const char* interface;
};

inline constexpr ObjectAddress kApplication{"/Application", "BricscadApp.Application"};
inline constexpr ObjectAddress kDocument{"/Document", "BricscadApp.Document"};
inline constexpr ObjectAddress kSelectionSets{"/SelectionSets", "BricscadApp.SelectionSets"};
inline constexpr ObjectAddress kSelectionSet{"/SelectionSet", "BricscadApp.SelectionSet"};
inline constexpr ObjectAddress kEntity{"/Entity", "BricscadApp.Entity"};
inline constexpr ObjectAddress kLine{"/Line", "BricscadApp.Line"};
inline constexpr ObjectAddress kPolyline{"/LWPolyline", "BricscadApp.LWPolyline"};
inline constexpr ObjectAddress kText{"/Text", "BricscadApp.Text"};
inline constexpr ObjectAddress kMText{"/MText", "BricscadApp.MText"};
inline constexpr ObjectAddress kBlockReference{"/BlockReference", "BricscadApp.BlockReference"};
inline constexpr ObjectAddress kBlock{"/Block", "BricscadApp.Block"};
inline constexpr ObjectAddress kAttribute{"/Attribute", "BricscadApp.Attribute"};
inline constexpr ObjectAddress kTable{"/Table", "BricscadApp.Table"};
inline constexpr ObjectAddress kWindows{"/Windows", "BricscadApp.Windows"};

// One method of an object: what the caller sends and what the host answers, as D-Bus signatures. Both ends of a
// call use the same description.
struct Method {
    ObjectAddress object;
    const char* name;
    const char* inSignature;
    const char* outSignature;
};

// A failure the host reported; its message is the host's own text.
inline constexpr char kHostErrorName[] = "BricscadApp.Error.Automation";

// The typed views an entity offers, as a bit set handed over with each entity reference, so that asking a
// reference for its line, polyline or text view needs no round trip.
enum EntityView : int {
    kLineView = 1,
    kPolylineView = 2,
    kTextView = 4,
    kMTextView = 8,
    kBlockReferenceView = 16,
    kAttributeView = 32,
    kTableView = 64
};

// The bus name a ProgID is served under: the ProgID itself, which has the form of a well-known bus name.
// Empty when it has not, as a ProgID no class is registered for.
QString busNameForProgId(const UString& progId);

inline QString toQString(const UString& text) {
    return QString::fromStdU16String(text);
}
inline UString toUString(const QString& text) {
    return text.toStdU16String();
}
inline QList<double> toWire(const Point& point) {
    return {point[0], point[1], point[2]};
}
// None unless the list holds exactly x, y and z.
std::optional<Point> pointFromWire(const QList<double>& values);

} // namespace qv::host::dbus

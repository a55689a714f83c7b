/*
 * Decides whether a ProgID can serve as a bus name and rebuilds a point from a list of doubles,
 * answering unfit input with an empty result instead of throwing.
 */
#include "host/dbus/automation_protocol.h"

namespace qv::host::dbus {

namespace {

bool isBusNameElement(QStringView element) {
    if (element.isEmpty() || element.front().isDigit())
        return false;
    for (QChar c : element) {
        const bool ascii = c.unicode() < 0x80;
        // isLetterOrNumber accepts letters of other scripts too, so the ASCII test has to stand
        // beside it.
        if (!ascii || !(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            return false;
    }
    return true;
}

} // namespace

QString busNameForProgId(const UString& progId) {
    const QString name = toQString(progId);
    // The bus caps names at 255 characters and wants at least two dot-separated elements.
    if (name.size() > 255)
        return {};
    // split keeps empty parts, so "App..Doc" and "App." fail on an empty element and "App.Doc.2"
    // on its leading digit.
    const QList<QStringView> elements = QStringView(name).split(u'.');
    if (elements.size() < 2)
        return {};
    for (QStringView element : elements)
        if (!isBusNameElement(element))
            return {};
    return name;
}

std::optional<Point> pointFromWire(const QList<double>& values) {
    if (values.size() != 3)
        return std::nullopt;
    return Point{values[0], values[1], values[2]};
}

} // namespace qv::host::dbus

#include "host/automation.h"

#include "host/host_error.h"
#include "host/text_position_rules.h"

namespace qv::host {

LineReading Line::readLine() {
    LineReading reading;
    reading.start = StartPoint();
    reading.end = EndPoint();
    return reading;
}

PolylineReading LWPolyline::readPolyline() {
    PolylineReading reading;
    reading.coordinates = Coordinates();
    reading.closed = Closed();
    return reading;
}

TextReading Text::readText() {
    TextReading reading;
    reading.alignment = Alignment();
    reading.textString = TextString();
    reading.anchor = anchorPoint(*this, reading.alignment);
    return reading;
}

Text& asText(Entity& entity) {
    Text* text = entity.queryText();
    if (!text)
        throw HostError(u"The object is not a text.");
    return *text;
}

} // namespace qv::host

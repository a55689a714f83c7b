#include "table/acquisition.h"

#include "host/host_error.h"

#include <variant>

namespace qv {

namespace {

// A picked line, or a picked polyline's vertices with the first one repeated at the end when it is closed.
// Segments wait in this form until the whole selection is read, so that the segment list is allocated once, at
// its final length, instead of being regrown as polylines add to it.
using SegmentSource = std::variant<TVntLine, std::vector<double>>;

std::vector<double> polylineVertices(host::LWPolyline& polyline, const ReadCallbacks& callbacks) {
    host::PolylineReading reading = polyline.readPolyline();
    std::vector<double>& c = reading.coordinates;
    if (reading.closed && c.size() >= 2) {
        c.push_back(c[0]);
        c.push_back(c[1]);
    }
    callbacks.log(u"len=" + decimal(static_cast<std::int64_t>(c.size() / 2)));
    return std::move(c);
}

std::size_t segmentCount(const SegmentSource& source) {
    if (const auto* c = std::get_if<std::vector<double>>(&source))
        return c->size() / 2 > 0 ? c->size() / 2 - 1 : 0;
    return 1;
}

std::vector<TVntLine> layOutSegments(const std::vector<SegmentSource>& sources) {
    std::size_t total = 0;
    for (const SegmentSource& source : sources)
        total += segmentCount(source);
    std::vector<TVntLine> lines;
    lines.reserve(total);
    for (const SegmentSource& source : sources) {
        if (const auto* line = std::get_if<TVntLine>(&source)) {
            lines.push_back(*line);
            continue;
        }
        const std::vector<double>& c = std::get<std::vector<double>>(source);
        for (std::size_t p = 0; p < segmentCount(source); ++p)
            lines.push_back({{c[2 * p], c[2 * p + 1], 0}, {c[2 * p + 2], c[2 * p + 3], 0}});
    }
    return lines;
}

TVntText readText(host::Entity& entity) {
    host::TextReading reading = host::asText(entity).readText();
    TVntText record;
    record.code = reading.alignment;
    record.objID = entity.ObjectID();
    record.sText = std::move(reading.textString);
    record.base = reading.anchor;
    return record;
}

} // namespace

PickedEntities ReadSelection(host::SelectionSet& set, int count, const ReadCallbacks& callbacks) {
    std::vector<SegmentSource> segments;
    segments.reserve(static_cast<std::size_t>(count));
    PickedEntities out;
    out.texts.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        callbacks.beforeItem(k, count);
        const auto entity = set.Item(k);
        const UString name = entity->EntityName();
        if (name == u"AcDbPolyline") {
            host::LWPolyline* polyline = entity->queryPolyline();
            if (!polyline)
                throw host::HostError(u"The object is not a polyline.");
            segments.emplace_back(polylineVertices(*polyline, callbacks));
        } else if (name == u"AcDbLine") {
            host::Line* line = entity->queryLine();
            if (!line)
                throw host::HostError(u"The object is not a line.");
            const host::LineReading ends = line->readLine();
            segments.emplace_back(TVntLine{ends.start, ends.end});
        } else if (name == u"AcDbText") {
            out.texts.push_back(readText(*entity));
        }
    }
    out.lines = layOutSegments(segments);
    return out;
}

} // namespace qv

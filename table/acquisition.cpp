#include "table/acquisition.h"

#include "host/host_error.h"
#include "host/text_position_rules.h"

namespace qv {

namespace {

void readPolyline(host::LWPolyline& polyline, PickedEntities& out, const ReadCallbacks& callbacks) {
    std::vector<double> c = polyline.Coordinates();
    if (polyline.Closed() && c.size() >= 2) {
        c.push_back(c[0]);
        c.push_back(c[1]);
    }
    const std::size_t vertices = c.size() / 2;
    callbacks.log(u"len=" + decimal(static_cast<std::int64_t>(vertices)));
    for (std::size_t p = 0; p + 1 < vertices; ++p)
        out.lines.push_back({{c[2 * p], c[2 * p + 1], 0}, {c[2 * p + 2], c[2 * p + 3], 0}});
}

} // namespace

PickedEntities ReadSelection(host::SelectionSet& set, int count, const ReadCallbacks& callbacks) {
    PickedEntities out;
    out.lines.reserve(static_cast<std::size_t>(count));
    out.texts.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        callbacks.beforeItem(k, count);
        const auto entity = set.Item(k);
        const UString name = entity->EntityName();
        if (name == u"AcDbPolyline") {
            host::LWPolyline* polyline = entity->queryPolyline();
            if (!polyline)
                throw host::HostError(u"The object is not a polyline.");
            readPolyline(*polyline, out, callbacks);
        } else if (name == u"AcDbLine") {
            host::Line* line = entity->queryLine();
            if (!line)
                throw host::HostError(u"The object is not a line.");
            out.lines.push_back({line->StartPoint(), line->EndPoint()});
        } else if (name == u"AcDbText") {
            host::Text& text = host::asText(*entity);
            TVntText record;
            record.code = text.Alignment();
            record.objID = entity->ObjectID();
            record.sText = text.TextString();
            record.base = host::anchorPoint(text, record.code);
            out.texts.push_back(std::move(record));
        }
    }
    return out;
}

} // namespace qv

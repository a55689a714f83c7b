#include "table/acquisition.h"

#include "host/host_error.h"
#include "host/mtext_content.h"

#include <algorithm>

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

TVntText readMText(host::Entity& entity) {
    host::MTextReading reading = host::asMText(entity).readMText();
    TVntText record;
    record.kind = TextKind::MText;
    record.code = reading.attachment;
    record.objID = entity.ObjectID();
    record.sText = host::DecodeMText(reading.textString);
    record.content = std::move(reading.textString);
    record.base = reading.insertion;
    return record;
}

void countUnread(PickedKinds& kinds, const UString& name) {
    for (auto& [unread, count] : kinds.unread)
        if (unread == name) {
            ++count;
            return;
        }
    kinds.unread.emplace_back(name, 1);
}

// The words a user knows the kinds by; a class not named here is shown by its class name.
UString kindWord(const UString& className) {
    static const std::pair<const char16_t*, const char16_t*> kWords[] = {
        {u"AcDbBlockReference", u"ブロック参照"},
        {u"AcDbTable", u"表オブジェクト"},
        {u"AcDbHatch", u"ハッチング"},
        {u"AcDbLeader", u"引出線"},
        {u"AcDbMLeader", u"マルチ引出線"},
        {u"AcDb2dPolyline", u"ポリライン"},
        {u"AcDbSpline", u"スプライン"},
        {u"AcDbXline", u"構築線"},
        {u"AcDbMline", u"マルチライン"},
    };
    for (const auto& [name, word] : kWords)
        if (className == name)
            return word;
    // Each kind of dimension has a class of its own ("AcDbRotatedDimension", "AcDbRadialDimension", ...).
    if (className.size() > 9 && className.ends_with(u"Dimension"))
        return u"寸法";
    return className;
}

} // namespace

std::vector<UString> PickedKindsReport(const PickedKinds& kinds) {
    std::vector<UString> report;
    if (kinds.mtexts > 0 || !kinds.unread.empty())
        report.push_back(u"[取得] 読んだ図形: LINE " + decimal(kinds.lines) + u", LWPOLYLINE " +
                         decimal(kinds.polylines) + u", TEXT " + decimal(kinds.texts) + u", MTEXT " +
                         decimal(kinds.mtexts));
    if (kinds.unread.empty())
        return report;
    // Dimensions of several classes are one kind to the user.
    std::vector<std::pair<UString, int>> byWord;
    for (const auto& [name, count] : kinds.unread) {
        const UString word = kindWord(name);
        auto same = std::find_if(byWord.begin(), byWord.end(), [&](const auto& entry) { return entry.first == word; });
        if (same == byWord.end())
            byWord.emplace_back(word, count);
        else
            same->second += count;
    }
    UString line = u"[取得] 表として読まなかった図形: ";
    for (std::size_t i = 0; i < byWord.size(); ++i)
        line += (i == 0 ? u"" : u", ") + byWord[i].first + u" " + decimal(byWord[i].second);
    report.push_back(line);
    return report;
}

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
            ++out.kinds.polylines;
        } else if (name == u"AcDbLine") {
            host::Line* line = entity->queryLine();
            if (!line)
                throw host::HostError(u"The object is not a line.");
            const host::LineReading ends = line->readLine();
            segments.emplace_back(TVntLine{ends.start, ends.end});
            ++out.kinds.lines;
        } else if (name == u"AcDbText") {
            out.texts.push_back(readText(*entity));
            ++out.kinds.texts;
        } else if (name == u"AcDbMText") {
            out.texts.push_back(readMText(*entity));
            ++out.kinds.mtexts;
        } else {
            countUnread(out.kinds, name);
        }
    }
    out.lines = layOutSegments(segments);
    return out;
}

} // namespace qv

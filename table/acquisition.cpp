#include "table/acquisition.h"

#include "host/host_error.h"
#include "host/mtext_content.h"

#include <algorithm>
#include <variant>

namespace qv {

namespace {

// A polyline's vertices, with the first one repeated at the end when it is closed.
std::vector<double> polylineVertices(host::PolylineReading reading, const ReadCallbacks& callbacks) {
    std::vector<double>& c = reading.coordinates;
    if (reading.closed && c.size() >= 2) {
        c.push_back(c[0]);
        c.push_back(c[1]);
    }
    callbacks.log(u"len=" + decimal(static_cast<std::int64_t>(c.size() / 2)));
    return std::move(c);
}

void addSegments(SegmentList& lines, const std::vector<double>& c) {
    for (std::size_t p = 0; p + 1 < c.size() / 2; ++p)
        lines.push_back({{c[2 * p], c[2 * p + 1], 0}, {c[2 * p + 2], c[2 * p + 3], 0}});
}

TVntText textRecord(host::ObjectId id, host::TextReading reading) {
    TVntText record;
    record.code = reading.alignment;
    record.objID = id;
    record.sText = std::move(reading.textString);
    record.base = reading.anchor;
    return record;
}

TVntText readText(host::Entity& entity) {
    host::TextReading reading = host::asText(entity).readText();
    return textRecord(entity.ObjectID(), std::move(reading));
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

class Reader {
public:
    // Segments and texts go straight into the lists the table keeps, in the order they are picked. Room for a
    // segment and a text per member costs address space only: the pages of room no member fills are never
    // touched, so the lists are neither copied nor regrown for a pick of lines and texts.
    Reader(host::SelectionSet& set, int count, const ReadCallbacks& callbacks) : set_(set), callbacks_(callbacks) {
        out_.lines.reserve(static_cast<std::size_t>(count));
        out_.texts.reserve(static_cast<std::size_t>(count));
    }

    // Member k through its entity, one call for the reference and one for what is read of it.
    void readEntity(int k) {
        const auto entity = set_.Item(k);
        const UString name = entity->EntityName();
        if (name == u"AcDbPolyline") {
            host::LWPolyline* polyline = entity->queryPolyline();
            if (!polyline)
                throw host::HostError(u"The object is not a polyline.");
            addSegments(out_.lines, polylineVertices(polyline->readPolyline(), callbacks_));
            ++out_.kinds.polylines;
        } else if (name == u"AcDbLine") {
            host::Line* line = entity->queryLine();
            if (!line)
                throw host::HostError(u"The object is not a line.");
            const host::LineReading ends = line->readLine();
            out_.lines.push_back(TVntLine{ends.start, ends.end});
            ++out_.kinds.lines;
        } else if (name == u"AcDbText") {
            out_.texts.push_back(readText(*entity));
            ++out_.kinds.texts;
        } else if (name == u"AcDbMText") {
            out_.texts.push_back(readMText(*entity));
            ++out_.kinds.mtexts;
        } else if (name == u"AcDbBlockReference" && entity->queryBlockReference()) {
            // A host that offers no view of its block references leaves them among the kinds not read.
            readBlock(*entity);
        } else if (name == u"AcDbTable") {
            // One table is one grid: the first picked is read, and the others only counted, as reading a
            // large table costs the host a call for each of its cells.
            if (!out_.table) {
                host::TableReading table = host::asTable(*entity).readTable();
                // A table without cells makes no grid; the next one picked may.
                if (table.rows > 0 && table.columns > 0)
                    out_.table = PickedTable{entity->ObjectID(), std::move(table)};
            }
            ++out_.kinds.tables;
        } else {
            countUnread(out_.kinds, name);
        }
    }

    // Member k as a reading of many members brought it. A kind the reading leaves to the entity goes the way of
    // readEntity, and a member the host could not read fails here, where its own calls would have failed.
    void take(int k, host::MemberReading member) {
        struct Take {
            Reader& reader;
            int k;
            void operator()(host::OtherMember&) const { reader.readEntity(k); }
            void operator()(host::LineReading& line) const {
                reader.out_.lines.push_back(TVntLine{line.start, line.end});
                ++reader.out_.kinds.lines;
            }
            void operator()(host::PolylineReading& polyline) const {
                addSegments(reader.out_.lines, polylineVertices(std::move(polyline), reader.callbacks_));
                ++reader.out_.kinds.polylines;
            }
            void operator()(host::TextMember& text) const {
                reader.out_.texts.push_back(textRecord(text.id, std::move(text.reading)));
                ++reader.out_.kinds.texts;
            }
            void operator()(host::UnreadMember& unread) const { throw host::HostError(unread.message); }
        };
        std::visit(Take{*this, k}, member);
    }

    void readBlock(host::Entity& entity) {
        BlockContents contents;
        ReadBlockReference(entity, contents, out_.kinds.blocks, nextShownOnlyId_);
        out_.lines.insert(out_.lines.end(), contents.segments.begin(), contents.segments.end());
        for (TVntText& text : contents.texts)
            out_.texts.push_back(std::move(text));
    }

    PickedEntities finish() { return std::move(out_); }

private:
    host::SelectionSet& set_;
    const ReadCallbacks& callbacks_;
    PickedEntities out_;
    std::int64_t nextShownOnlyId_ = -1;
};

// Members asked for in one reading: a few thousand keep a reply small for the bus and a selection of tens of
// thousands of members down to a handful of round trips.
constexpr int kMembersPerReading = 4096;

} // namespace

std::vector<UString> PickedKindsReport(const PickedKinds& kinds) {
    std::vector<UString> report;
    const BlockCounts& blocks = kinds.blocks;
    if (kinds.mtexts > 0 || blocks.references > 0 || kinds.tables > 0 || !kinds.unread.empty()) {
        UString read = u"[取得] 読んだ図形: LINE " + decimal(kinds.lines) + u", LWPOLYLINE " +
                       decimal(kinds.polylines) + u", TEXT " + decimal(kinds.texts) + u", MTEXT " +
                       decimal(kinds.mtexts);
        if (blocks.references > 0)
            read += u", INSERT " + decimal(blocks.references) + u" (属性 " + decimal(blocks.attributes) +
                    u", ブロック内の LINE " + decimal(blocks.lines) + u", LWPOLYLINE " + decimal(blocks.polylines) +
                    u", TEXT " + decimal(blocks.texts) + u", MTEXT " + decimal(blocks.mtexts) + u")";
        if (kinds.tables > 0)
            read += u", 表オブジェクト " + decimal(kinds.tables);
        report.push_back(read);
    }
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

std::vector<UString> PickedTableReport(const PickedEntities& picked) {
    std::vector<UString> report;
    if (!picked.table)
        return report;
    const host::TableReading& table = picked.table->reading;
    report.push_back(u"[取得] 表オブジェクト (ID " + hexUpper(picked.table->id, 0) + u") を表として読みました: " +
                     decimal(table.rows) + u" 行 × " + decimal(table.columns) + u" 列, 結合セル " +
                     decimal(static_cast<std::int64_t>(table.merged.size())) + u".");
    if (picked.kinds.tables > 1)
        report.push_back(u"[取得] 表オブジェクトが " + decimal(picked.kinds.tables) +
                         u" 個選ばれました. 最初に選ばれた 1 個だけを読みました.");
    const int drawn = picked.kinds.lines + picked.kinds.polylines + picked.kinds.texts + picked.kinds.mtexts;
    if (drawn > 0)
        report.push_back(u"[取得] 一緒に選ばれた線と文字 (" + decimal(drawn) +
                         u" 個) は使わず, 表オブジェクトの行と列で表を作りました.");
    return report;
}

PickedEntities ReadSelection(host::SelectionSet& set, int count, const ReadCallbacks& callbacks) {
    Reader reader(set, count, callbacks);
    // Members come in readings of many at once while the host offers them, else one by one; either way each
    // member has its turn in order, so that the log, the progress and the window's events go member by member.
    bool readingsOffered = true;
    std::vector<host::MemberReading> reading;
    int readingStart = 0;
    for (int k = 0; k < count; ++k) {
        callbacks.beforeItem(k, count);
        if (readingsOffered && k - readingStart >= static_cast<int>(reading.size())) {
            auto next = set.readMembers(k, std::min(kMembersPerReading, count - k));
            readingsOffered = next.has_value();
            if (next && next->empty())
                throw host::HostError(u"The host read none of the members asked for.");
            reading = next ? std::move(*next) : std::vector<host::MemberReading>{};
            readingStart = k;
        }
        if (readingsOffered)
            reader.take(k, std::move(reading[static_cast<std::size_t>(k - readingStart)]));
        else
            reader.readEntity(k);
    }
    return reader.finish();
}

} // namespace qv

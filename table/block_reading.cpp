#include "table/block_reading.h"

#include "host/host_error.h"
#include "host/mtext_content.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

class DefinitionReader {
public:
    DefinitionReader(BlockContents& out, BlockCounts& counts, std::int64_t& nextId)
        : out_(out), counts_(counts), nextId_(nextId) {}

    // The attributes of a reference; those of the picked one are written back, those of a nested one are drawn
    // by every reference of the outer block and so are shown only.
    void readAttributes(host::BlockReference& reference, const BlockPlacement* nestedIn) {
        for (const auto& attribute : reference.GetAttributes()) {
            host::Attribute* about = attribute->queryAttribute();
            if (about && about->Invisible())
                continue;
            const host::TextReading reading = host::asText(*attribute).readText();
            TVntText record;
            record.code = reading.alignment;
            record.sText = reading.textString;
            if (nestedIn) {
                record.kind = TextKind::BlockText;
                record.objID = nextId_--;
                record.base = nestedIn->apply(reading.anchor);
                ++counts_.texts;
            } else {
                record.kind = TextKind::Attribute;
                record.objID = attribute->ObjectID();
                record.base = reading.anchor;
                ++counts_.attributes;
            }
            out_.texts.push_back(std::move(record));
        }
    }

    void readDefinition(host::BlockReference& reference, const BlockPlacement& outer, int depth) {
        const auto block = reference.Definition();
        const UString name = block->Name();
        // A block met again inside itself would be read without end.
        if (depth > kMaxBlockDepth || std::find(open_.begin(), open_.end(), name) != open_.end())
            return;
        const Point origin = block->Origin();
        const BlockPlacement placement =
            BlockPlacement::of(reference.InsertionPoint(), reference.XScaleFactor(), reference.YScaleFactor(),
                               reference.ZScaleFactor(), reference.Rotation(), origin)
                .within(outer);
        open_.push_back(name);
        const int count = block->Count();
        for (int i = 0; i < count; ++i)
            readMember(*block->Item(i), placement, depth);
        open_.pop_back();
    }

private:
    void readMember(host::Entity& entity, const BlockPlacement& placement, int depth) {
        const UString kind = entity.EntityName();
        if (kind == u"AcDbLine") {
            host::Line* line = entity.queryLine();
            if (!line)
                throw host::HostError(u"The object is not a line.");
            const host::LineReading ends = line->readLine();
            out_.segments.push_back({placement.apply(ends.start), placement.apply(ends.end)});
            ++counts_.lines;
        } else if (kind == u"AcDbPolyline") {
            host::LWPolyline* polyline = entity.queryPolyline();
            if (!polyline)
                throw host::HostError(u"The object is not a polyline.");
            readPolyline(polyline->readPolyline(), placement);
            ++counts_.polylines;
        } else if (kind == u"AcDbText") {
            const host::TextReading reading = host::asText(entity).readText();
            shownOnly(reading.textString, reading.alignment, placement.apply(reading.anchor));
            ++counts_.texts;
        } else if (kind == u"AcDbMText") {
            const host::MTextReading reading = host::asMText(entity).readMText();
            shownOnly(host::DecodeMText(reading.textString), reading.attachment, placement.apply(reading.insertion));
            ++counts_.mtexts;
        } else if (kind == u"AcDbBlockReference") {
            host::BlockReference& nested = host::asBlockReference(entity);
            readAttributes(nested, &placement);
            readDefinition(nested, placement, depth + 1);
        }
        // Attribute definitions are the blank forms of the attributes: the references' own values are read.
    }

    void readPolyline(const host::PolylineReading& reading, const BlockPlacement& placement) {
        const std::vector<double>& c = reading.coordinates;
        const std::size_t vertices = c.size() / 2;
        const auto vertex = [&](std::size_t v) {
            const Point p = placement.apply({c[2 * v], c[2 * v + 1], 0});
            // Segments of a polyline lie at z = 0, as those of a picked one do.
            return Point{p[0], p[1], 0};
        };
        for (std::size_t v = 0; v + 1 < vertices; ++v)
            out_.segments.push_back({vertex(v), vertex(v + 1)});
        if (reading.closed && vertices > 0)
            out_.segments.push_back({vertex(vertices - 1), vertex(0)});
    }

    void shownOnly(UString text, int code, const Point& base) {
        TVntText record;
        record.kind = TextKind::BlockText;
        record.code = code;
        record.sText = std::move(text);
        record.base = base;
        record.objID = nextId_--;
        out_.texts.push_back(std::move(record));
    }

    BlockContents& out_;
    BlockCounts& counts_;
    std::int64_t& nextId_;
    std::vector<UString> open_;
};

} // namespace

void ReadBlockReference(host::Entity& entity, BlockContents& out, BlockCounts& counts, std::int64_t& nextShownOnlyId) {
    host::BlockReference& reference = host::asBlockReference(entity);
    DefinitionReader reader(out, counts, nextShownOnlyId);
    ++counts.references;
    // The attributes come after the block's own texts, as the host draws them over the block: a cell holding a
    // caption of the block and an attribute shows the attribute, the one text of the two that can be written.
    reader.readDefinition(reference, BlockPlacement{}, 0);
    reader.readAttributes(reference, nullptr);
}

} // namespace qv

#include "standin/dxf/dxf_writer.h"

#include "standin/dxf/entity_rewriter.h"
#include "standin/dxf/file_replacement.h"
#include "standin/dxf/text_codec.h"

#include <algorithm>
#include <stdexcept>

namespace qv::standin {

namespace {

struct Splice {
    std::size_t begin;
    std::size_t end;
    std::string replacement;
};

} // namespace

void writeDxf(const Drawing& drawing, const std::function<void(std::string_view)>& put) {
    const SourceFile& source = drawing.source;
    if (!drawing.modified()) {
        put(source.bytes);
        return;
    }
    const TextCodec codec(source.encoding);
    std::uint64_t nextHandle = drawing.nextHandle();
    std::vector<Splice> splices;
    std::string added;
    for (const Entity& entity : drawing.entities()) {
        if (entity.added) {
            if (entity.live())
                added += rewriteEntity(drawing, entity, codec, nextHandle);
        } else if (entity.erased) {
            splices.push_back({entity.sourceBegin, entity.sourceEnd, {}});
        } else if (entity.changed) {
            splices.push_back(
                {entity.sourceBegin, entity.sourceEnd, rewriteEntity(drawing, entity, codec, nextHandle)});
        }
    }
    if (!added.empty()) {
        if (!source.entitiesEnd)
            throw std::runtime_error(source.path + ": the drawing has no ENTITIES section to add entities to");
        splices.push_back({*source.entitiesEnd, *source.entitiesEnd, std::move(added)});
    }
    if (nextHandle != drawing.nextHandle() || std::any_of(drawing.entities().begin(), drawing.entities().end(),
                                                          [](const Entity& e) { return e.added && e.hasHandle; })) {
        if (source.handSeedValue)
            splices.push_back({source.handSeedValue->begin, source.handSeedValue->end, formatHandle(nextHandle)});
    }
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.begin < b.begin; });

    const std::string_view bytes = source.bytes;
    std::size_t cursor = 0;
    for (const Splice& splice : splices) {
        put(bytes.substr(cursor, splice.begin - cursor));
        put(splice.replacement);
        cursor = splice.end;
    }
    put(bytes.substr(cursor));
}

std::string writeDxf(const Drawing& drawing) {
    std::string out;
    writeDxf(drawing, [&out](std::string_view part) { out.append(part); });
    return out;
}

void writeDxfFile(const Drawing& drawing, const std::string& path) {
    try {
        replaceFile(path, [&drawing](const PutBytes& put) { writeDxf(drawing, put); });
    } catch (const FileReplacementError& e) {
        throw std::runtime_error(path + ": the drawing cannot be written: " + e.what());
    }
}

} // namespace qv::standin

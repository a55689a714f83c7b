#include "standin/dxf/dxf_writer.h"

#include "standin/dxf/acad_table.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/entity_rewriter.h"
#include "standin/dxf/file_replacement.h"
#include "standin/dxf/table_block.h"
#include "standin/dxf/text_codec.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace qv::standin {

namespace {

struct Splice {
    std::size_t begin;
    std::size_t end;
    std::string replacement;
};

// A file whose character set was guessed from its bytes is guessed again whenever it is read. New texts go as
// escapes where the guess rests on Windows-1252 (a few non-ASCII bytes there can look like Shift-JIS or UTF-8), and
// in the guessed encoding where that is Shift-JIS or UTF-8, whose structure they keep.
NonAscii nonAsciiFor(const SourceFile& source) {
    return source.encodingOrigin == EncodingOrigin::Detected && source.encoding != "UTF-8" &&
                   source.encoding != "windows-31j"
               ? NonAscii::Escaped
               : NonAscii::Native;
}

// What a reader would guess of the file the splices make.
EncodingGuess guessOfWritten(std::string_view bytes, const std::vector<Splice>& splices) {
    EncodingGuess guess;
    std::size_t cursor = 0;
    for (const Splice& splice : splices) {
        guess.feed(bytes.substr(cursor, splice.begin - cursor));
        guess.feed(splice.replacement);
        cursor = splice.end;
    }
    guess.feed(bytes.substr(cursor));
    return guess;
}

// Erasing texts can still tip the guess (the last Shift-JIS kanji gone, the half-width kana left read as
// Windows-1252); then the file says what its texts are in, so that every untouched one reads as before.
std::optional<Splice> codePageDeclaration(const SourceFile& source, const std::vector<Splice>& splices) {
    if (source.encodingOrigin != EncodingOrigin::Detected)
        return std::nullopt;
    const EncodingGuess guess = guessOfWritten(source.bytes, splices);
    const std::optional<std::string> codePage = codePageForConverter(source.encoding);
    if (!guess.anyNonAscii() || guess.result() == source.encoding || !codePage)
        return std::nullopt;
    if (source.codePageValue)
        return Splice{source.codePageValue->begin, source.codePageValue->end, *codePage};
    const std::string& end = source.lineEnd;
    const std::string variable = "  9" + end + "$DWGCODEPAGE" + end + "  3" + end + *codePage + end;
    if (source.headerEnd)
        return Splice{*source.headerEnd, *source.headerEnd, variable};
    const std::size_t start = source.bytes.view().rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    return Splice{start, start,
                  "  0" + end + "SECTION" + end + "  2" + end + "HEADER" + end + variable + "  0" + end + "ENDSEC" +
                      end};
}

} // namespace

void writeDxf(const Drawing& drawing, const std::function<void(std::string_view)>& put) {
    const SourceFile& source = drawing.source;
    if (!drawing.modified()) {
        put(source.bytes);
        return;
    }
    const TextCodec codec(source.encoding, nonAsciiFor(source));
    std::uint64_t nextHandle = drawing.nextHandle();
    std::vector<Splice> splices;
    std::string added;
    // Copies of entities in a paper space's block go into that block, before its ENDBLK, one splice a block.
    std::map<SpaceIndex, std::string> addedToBlocks;
    for (const Entity& entity : drawing.entities()) {
        if (entity.added) {
            if (entity.live())
                (entity.inBlock ? addedToBlocks[static_cast<SpaceIndex>(entity.space)] : added) +=
                    rewriteEntity(drawing, entity, codec, nextHandle);
        } else if (entity.erased) {
            splices.push_back({entity.sourceBegin, entity.sourceEnd, {}});
        } else if (const TableShape* table = entity.changed ? drawing.table(entity.id) : nullptr) {
            splices.push_back({entity.sourceBegin, entity.sourceEnd,
                               rewriteAcadTable(source.bytes, entity.source(), *table, codec, source.lineEnd)});
            // The table's other copies of its cells go with it, or the drawing is not written at all: a copy left
            // as it was would show another program cells other than the ones the user sees.
            if (table->blockStale() && table->copy.state == CopyState::Unmatched)
                throw std::runtime_error(source.path + ": the table cannot be written: " + toUtf8(table->copy.problem));
            if (table->copy.state == CopyState::Matched)
                splices.push_back({table->copy.span.begin, table->copy.span.end,
                                   rewriteTableContent(source.bytes, *table, codec, source.lineEnd)});
            std::vector<TagEdit> blockEdits;
            tableBlockEdits(drawing, *table, codec, source.lineEnd, nextHandle, blockEdits);
            for (TagEdit& edit : blockEdits)
                splices.push_back({edit.begin, edit.end, std::move(edit.text)});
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
    for (auto& [space, tags] : addedToBlocks) {
        const PaperSpace& paper = drawing.paperSpaces.at(space - 1u);
        if (!paper.blockEnd)
            throw std::runtime_error(source.path + ": the block " + toUtf8(paper.blockName) +
                                     " to add entities to has no end");
        splices.push_back({*paper.blockEnd, *paper.blockEnd, std::move(tags)});
    }
    if (nextHandle != drawing.nextHandle() || std::any_of(drawing.entities().begin(), drawing.entities().end(),
                                                          [](const Entity& e) { return e.added && e.hasHandle; })) {
        if (source.handSeedValue)
            splices.push_back({source.handSeedValue->begin, source.handSeedValue->end, formatHandle(nextHandle)});
    }
    const auto byPlace = [](const Splice& a, const Splice& b) { return a.begin < b.begin; };
    std::stable_sort(splices.begin(), splices.end(), byPlace);
    if (std::optional<Splice> declaration = codePageDeclaration(source, splices)) {
        splices.push_back(std::move(*declaration));
        std::stable_sort(splices.begin(), splices.end(), byPlace);
    }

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

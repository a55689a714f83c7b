#include "standin/dxf/dxf_reader.h"

#include "standin/dxf/acad_table.h"
#include "standin/dxf/block_reader.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/entity_builder.h"
#include "standin/dxf/group_code.h"
#include "standin/dxf/input_file.h"
#include "standin/dxf/layout_reader.h"
#include "standin/dxf/tag_cursor.h"
#include "standin/dxf/text_codec.h"

#include <algorithm>
#include <memory>

namespace qv::standin {

namespace {

// What a binary DXF file begins with: the words, CR LF, SUB, NUL.
constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1A\0", 22};
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Real entities take well over this many bytes: a LINE with handle, layer and two points about 100.
constexpr std::size_t kFewestBytesPerEntity = 80;
// Room for the first entities of a drawing, before those read tell how many more the rest of the file holds.
constexpr std::size_t kFirstRoom = 4096;
// How far the reader gets ahead of the bytes it has let go.
constexpr std::size_t kLetGoStep = std::size_t{8} << 20;

bool isDwg(std::string_view bytes) {
    return bytes.size() >= 6 && bytes.substr(0, 4) == "AC10" &&
           std::all_of(bytes.begin() + 4, bytes.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }) &&
           bytes.find('\n') > 6;
}

bool hasNul(std::string_view bytes) {
    return bytes.find('\0') != std::string_view::npos;
}

// Refuses what is plainly no ASCII DXF before any parsing, with the reason a person can act on. A NUL byte alone
// says nothing: texts may hold one, and an edit can move it anywhere.
void checkIsAsciiDxf(std::string_view bytes, const std::string& file) {
    if (bytes.empty())
        throw DxfError(file, 0, "the file is empty; it is not a DXF drawing");
    if (bytes.substr(0, kBinaryDxfSentinel.size()) == kBinaryDxfSentinel)
        throw DxfError(file, 0, "this is a binary DXF file; only ASCII DXF can be opened (save it as ASCII DXF)");
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        throw DxfError(file, 0,
                       "this file is UTF-16 text (it begins with a UTF-16 byte order mark); only DXF in UTF-8 or a "
                       "single- or double-byte code page can be opened (save it as ASCII DXF)");
    if (isDwg(bytes))
        throw DxfError(file, 0, "this is a DWG drawing, not DXF; save it as ASCII DXF to open it");
    const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 4096));
    if (head.find('\n') == std::string_view::npos && head.find('\r') != std::string_view::npos)
        throw DxfError(file, 0,
                       "its lines end in a carriage return alone (old Mac OS text); only DXF with LF or CR LF line "
                       "ends can be opened");
    std::size_t start = bytes.substr(0, 3) == kUtf8ByteOrderMark ? 3 : 0;
    TagCursor cursor(bytes, file, start);
    Tag tag;
    try {
        while (cursor.next(tag) && tag.code == group::kComment) {
        }
    } catch (const DxfError&) {
        if (hasNul(head))
            throw DxfError(file, 0, "this is a binary file, not an ASCII DXF drawing");
        throw DxfError(file, 0, "this is not a DXF file: it does not begin with a group code and value");
    }
    if (tag.code != group::kStart || trimmed(tag.value) != "SECTION")
        throw DxfError(file, 0,
                       hasNul(head) ? "this is a binary file, not an ASCII DXF drawing"
                                    : "this is not a DXF file: it does not begin with a SECTION");
}

class Reader {
public:
    Reader(Drawing& drawing, const std::string& file, const ReadOptions& options)
        : drawing_(drawing), bytes_(drawing.source.bytes), file_(file), options_(options) {}

    void run();

private:
    enum class Section { None, Header, Entities, Blocks, Objects, Other };

    void beginSection(TagCursor& cursor, const Tag& tag);
    void headerTag(const Tag& tag);
    void entitiesTag(const Tag& tag);
    void chooseEncoding();
    void noteHandle(const Tag& tag);
    void makeRoom(std::size_t at);

    Drawing& drawing_;
    std::string_view bytes_;
    const std::string& file_;
    const ReadOptions& options_;

    Section section_ = Section::None;
    std::string sectionName_;
    std::string_view headerVariable_;
    std::optional<std::string> declaredCodePage_;
    std::optional<std::uint64_t> handSeed_;
    std::uint64_t largestHandle_ = 0;
    std::shared_ptr<TextCodec> codec_;
    std::unique_ptr<EntityBuilder> builder_;
    std::unique_ptr<BlockReader> blocks_;
    LayoutReader layouts_;
    TableObjectIndex tableObjects_;
    // Where the entities of the ENTITIES section begin, how many the drawing had then, and for how many it has room.
    std::size_t entitiesBegin_ = 0;
    std::size_t entitiesBefore_ = 0;
    std::size_t room_ = 0;
};

void Reader::run() {
    drawing_.source.path = file_;
    const std::size_t firstLineEnd = bytes_.find('\n');
    drawing_.source.lineEnd =
        firstLineEnd != std::string_view::npos && firstLineEnd > 0 && bytes_[firstLineEnd - 1] == '\r' ? "\r\n" : "\n";
    TagCursor cursor(bytes_, file_, bytes_.substr(0, 3) == kUtf8ByteOrderMark ? 3 : 0);
    Tag tag;
    std::size_t lastLine = 0;
    // A drawing keeps what it reads of its entities apart from the file's bytes, and looks at those again only
    // for a text's value or to write the drawing: the entities' bytes are let go as the reading goes on, so that
    // a drawing read from a mapped file holds little more in memory than what it keeps.
    std::size_t letGoFrom = 0;
    while (cursor.next(tag)) {
        lastLine = tag.line + 1;
        if (section_ == Section::Entities && tag.begin - letGoFrom >= kLetGoStep) {
            letGoFrom = std::max(letGoFrom, entitiesBegin_);
            drawing_.source.bytes.letGo(letGoFrom, tag.begin);
            letGoFrom = tag.begin;
        }
        // The entities' handles are the builder's to read.
        if ((section_ == Section::Other || section_ == Section::Blocks || section_ == Section::Objects ||
             section_ == Section::None) &&
            (tag.code == group::kHandle || tag.code == group::kDimensionStyleHandle))
            noteHandle(tag);
        if (tag.code == group::kStart) {
            const std::string_view word = trimmed(tag.value);
            if (section_ == Section::None) {
                if (word == "EOF")
                    break;
                if (word == "SECTION")
                    beginSection(cursor, tag);
                // Anything else between sections (some writers leave stray header variables) is kept as it is.
                continue;
            }
            if (word == "SECTION" || word == "EOF")
                throw DxfError(file_, tag.line + 1,
                               std::string(word) + " inside the " + sectionName_ + " section (its ENDSEC is missing)");
        }
        switch (section_) {
        case Section::Header:
            headerTag(tag);
            break;
        case Section::Entities:
            entitiesTag(tag);
            break;
        case Section::Blocks:
            layouts_.blocksTag(tag);
            if (tag.code == group::kStart && trimmed(tag.value) == "ENDSEC") {
                // A second BLOCKS section, which only a damaged file has, is read for its paper spaces alone.
                if (blocks_) {
                    drawing_.blocks = blocks_->finish(tag.begin);
                    blocks_.reset();
                }
                section_ = Section::None;
            } else if (blocks_) {
                blocks_->tag(tag);
            }
            break;
        case Section::Objects:
        case Section::Other:
            if (section_ == Section::Objects) {
                layouts_.objectsTag(tag);
                tableObjects_.tag(tag);
            }
            if (tag.code == group::kStart && trimmed(tag.value) == "ENDSEC")
                section_ = Section::None;
            break;
        case Section::None:
            break;
        }
    }
    if (section_ != Section::None)
        throw DxfError(file_, lastLine + 1, "the file ends inside the " + sectionName_ + " section (truncated)");
    if (!codec_)
        chooseEncoding();
    layouts_.finish(drawing_, *codec_, file_, largestHandle_);
    // After the layouts: a table in a layout's block is read as one in the model is.
    readAcadTables(drawing_, file_, *codec_, tableObjects_);
    std::uint64_t next = largestHandle_ + 1;
    if (handSeed_)
        next = std::max(next, *handSeed_);
    drawing_.setNextHandle(next);
}

void Reader::beginSection(TagCursor& cursor, const Tag& sectionTag) {
    Tag nameTag;
    if (!cursor.next(nameTag) || nameTag.code != group::kName)
        throw DxfError(file_, sectionTag.line + 2, "a SECTION without its name (group 2)");
    sectionName_ = std::string(trimmed(nameTag.value));
    if (sectionName_ == "HEADER") {
        section_ = Section::Header;
    } else if (sectionName_ == "ENTITIES") {
        section_ = Section::Entities;
        if (!codec_)
            chooseEncoding();
        entitiesBegin_ = nameTag.end;
        entitiesBefore_ = drawing_.entities().size();
        room_ = entitiesBefore_;
        builder_ = std::make_unique<EntityBuilder>(drawing_, *codec_, file_, bytes_.size(), largestHandle_);
    } else if (sectionName_ == "BLOCKS" && !drawing_.blocks) {
        section_ = Section::Blocks;
        if (!codec_)
            chooseEncoding();
        blocks_ = std::make_unique<BlockReader>(drawing_, codec_, file_, largestHandle_);
    } else {
        section_ = sectionName_ == "BLOCKS"    ? Section::Blocks
                   : sectionName_ == "OBJECTS" ? Section::Objects
                                               : Section::Other;
    }
}

void Reader::headerTag(const Tag& tag) {
    if (tag.code == group::kStart) {
        if (trimmed(tag.value) == "ENDSEC") {
            section_ = Section::None;
            drawing_.source.headerEnd = tag.begin;
        }
        return;
    }
    if (tag.code == group::kHeaderVariable) {
        headerVariable_ = trimmed(tag.value);
        return;
    }
    if (headerVariable_ == "$ACADVER" && tag.code == group::kPrimaryText) {
        drawing_.source.version = std::string(trimmed(tag.value));
    } else if (headerVariable_ == "$DWGCODEPAGE" && tag.code == group::kAdditionalText) {
        declaredCodePage_ = std::string(trimmed(tag.value));
        drawing_.source.codePageValue = SourceSpan{tag.valueBegin, tag.valueBegin + tag.value.size()};
        drawing_.source.declaredCodePage = declaredCodePage_;
    } else if (headerVariable_ == "$HANDSEED" && tag.code == group::kHandle) {
        std::uint64_t seed = 0;
        if (parseHandle(tag.value, seed)) {
            handSeed_ = seed;
            drawing_.source.handSeedValue = SourceSpan{tag.valueBegin, tag.valueBegin + tag.value.size()};
        }
    }
}

void Reader::entitiesTag(const Tag& tag) {
    if (tag.code != group::kStart) {
        if (!builder_->open())
            throw DxfError(file_, tag.line,
                           "group code " + std::to_string(tag.code) + " outside any entity in the ENTITIES section");
        builder_->feed(tag);
        return;
    }
    const std::string_view type = trimmed(tag.value);
    if (builder_->continuesWith(type)) {
        builder_->feed(tag);
        return;
    }
    if (builder_->open())
        builder_->finish(tag.begin);
    if (type == "ENDSEC") {
        drawing_.source.entitiesEnd = tag.begin;
        section_ = Section::None;
        return;
    }
    if (drawing_.entities().size() >= room_)
        makeRoom(tag.begin);
    builder_->begin(type, tag);
}

// Room for the entities still to come, judged by those read so far, as a file's entities are much alike. Room
// judged by the file's size alone would take gigabytes of address space for a small drawing in a large file, and
// fail where the address space is limited.
void Reader::makeRoom(std::size_t at) {
    const std::vector<Entity>& entities = drawing_.entities();
    const std::size_t read = entities.size() - entitiesBefore_;
    const std::size_t remaining = bytes_.size() - at;
    if (read == 0) {
        room_ = entities.size() + std::min(kFirstRoom, remaining / kFewestBytesPerEntity + 1);
        drawing_.reserve(room_, room_, room_);
        return;
    }
    std::size_t lines = 0, texts = 0;
    for (const Entity& entity : entities) {
        lines += entity.kind == ShapeKind::Line ? 1 : 0;
        texts += entity.kind == ShapeKind::Text ? 1 : 0;
    }
    // A little more than the estimate, so that it is not missed by a few. Each step at least a quarter more, so
    // that a file whose later entities are smaller than its first is read in few steps all the same; and at most
    // eight times as much, so that a few thousand entities before a large section of something else do not take
    // room for millions.
    const double more = 1.05 * static_cast<double>(remaining) / static_cast<double>(at - entitiesBegin_);
    const auto grown = [more](std::size_t count) {
        const double counted = static_cast<double>(count);
        return count + static_cast<std::size_t>(std::clamp(counted * more, 0.25 * counted, 7.0 * counted)) + 64;
    };
    room_ = grown(entities.size());
    drawing_.reserve(room_, grown(lines), grown(texts));
}

void Reader::chooseEncoding() {
    SourceFile& source = drawing_.source;
    if (isUtf8Version(source.version)) {
        source.encoding = "UTF-8";
        source.encodingOrigin = EncodingOrigin::Version;
    } else if (options_.encoding) {
        source.encoding = *options_.encoding;
        source.encodingOrigin = EncodingOrigin::Chosen;
    } else if (const auto declared = declaredCodePage_ ? converterForCodePage(*declaredCodePage_) : std::nullopt) {
        source.encoding = *declared;
        source.encodingOrigin = EncodingOrigin::Declared;
    } else {
        // A code page name nobody here knows says nothing reliable about the bytes; they say more.
        source.encoding = detectUndeclaredEncoding(bytes_);
        source.encodingOrigin = EncodingOrigin::Detected;
    }
    codec_ = std::make_shared<TextCodec>(source.encoding);
    drawing_.setTextDecoder(codec_);
}

void Reader::noteHandle(const Tag& tag) {
    std::uint64_t handle = 0;
    if (parseHandle(tag.value, handle))
        largestHandle_ = std::max(largestHandle_, handle);
}

} // namespace

Drawing readDxf(std::string bytes, const std::string& fileName, const ReadOptions& options) {
    return readDxf(SourceBytes(std::move(bytes)), fileName, options);
}

Drawing readDxf(SourceBytes bytes, const std::string& fileName, const ReadOptions& options) {
    checkIsAsciiDxf(bytes, fileName);
    Drawing drawing;
    drawing.source.bytes = std::move(bytes);
    Reader(drawing, fileName, options).run();
    return drawing;
}

namespace {

template <typename Load>
Drawing readDxfFileWith(const std::string& path, const ReadOptions& options, Load load) {
    SourceBytes bytes;
    try {
        bytes = load(path);
    } catch (const InputFileError& e) {
        throw DxfError(path, 0, "the file cannot be opened: " + e.reason());
    }
    return readDxf(std::move(bytes), path, options);
}

} // namespace

Drawing readDxfFile(const std::string& path, const ReadOptions& options) {
    return readDxfFileWith(path, options, mapInputFile);
}

Drawing readDxfFileCopy(const std::string& path, const ReadOptions& options) {
    return readDxfFileWith(path, options, [](const std::string& file) { return SourceBytes(readInputFile(file)); });
}

} // namespace qv::standin

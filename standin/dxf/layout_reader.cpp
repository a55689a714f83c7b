/*
 * Gathers paper space blocks and LAYOUT objects from the tags handed to it, then turns them into
 * the drawing's paper spaces, their entities and the tabs that show them. The first pass stores
 * only names, numbers and byte offsets; finish reads the entities afterwards from drawing.source,
 * so the source must be in place by then, and so must the entities outside the blocks, which help
 * decide whether a file without layouts has paper at all. Blocks and layouts meet through the
 * block record handle both carry. The entry at position i of paperSpaces is space i + 1.
 */
#include "standin/dxf/layout_reader.h"

#include "standin/dxf/entity_builder.h"
#include "standin/dxf/group_code.h"

#include <algorithm>
#include <cctype>

namespace qv::standin {

namespace {

constexpr int kLayoutName = 1;
constexpr int kTabOrder = 71;
using group::kSubclass;

// A paper space's block is *Paper_Space (the active layout's) or *Paper_Space followed by a number; the case
// differs between writers (R12 files say *PAPER_SPACE).
bool isPaperSpaceBlock(std::string_view name) {
    constexpr std::string_view kPrefix = "*paper_space";
    if (name.size() < kPrefix.size())
        return false;
    for (std::size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i])
            return false;
    // Nothing after the prefix passes too, as all_of holds for an empty range: *Paper_Space and
    // *Paper_Space0 are accepted, *Paper_Space_1 is not.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool isActivePaperSpaceBlock(std::string_view name) {
    return name.size() == 12 && isPaperSpaceBlock(name);
}

// Tracks the groups of an application's tags, whose owner handles are reactors.
void followGroup(const Tag& tag, bool& inGroup) {
    if (tag.code == group::kApplicationGroup && !tag.value.empty())
        inGroup = tag.value.front() == '{';
}

// 0 stands for an unreadable handle; the callers take it as unknown.
std::uint64_t handleOf(const Tag& tag) {
    std::uint64_t handle = 0;
    return parseHandle(tag.value, handle) ? handle : 0;
}

} // namespace

void LayoutReader::blocksTag(const Tag& tag) {
    if (tag.code != group::kStart) {
        followGroup(tag, inGroup_);
        if (!block_ || !inBlockHeader_)
            return;
        if (tag.code == group::kName)
            block_->name = std::string(trimmed(tag.value));
        else if (tag.code == group::kOwner && !inGroup_ && block_->record == 0)
            block_->record = handleOf(tag);
        return;
    }
    // A group left open by one entity must not hide the owner of the next.
    inGroup_ = false;
    const std::string_view type = trimmed(tag.value);
    if (type == "BLOCK") {
        // A block still open here, without its ENDBLK, is dropped.
        block_ = Block{};
        inBlockHeader_ = true;
        return;
    }
    if (!block_)
        return;
    // The first 0 group after BLOCK ends the header. In an empty block that is ENDBLK itself, so
    // entitiesBegin equals end and there is nothing to read later.
    if (inBlockHeader_) {
        inBlockHeader_ = false;
        block_->entitiesBegin = tag.begin;
        block_->entitiesLine = tag.line;
    }
    if (type == "ENDBLK") {
        block_->end = tag.begin;
        if (isPaperSpaceBlock(block_->name))
            paperBlocks_.push_back(std::move(*block_));
        block_.reset();
    }
}

void LayoutReader::objectsTag(const Tag& tag) {
    if (tag.code == group::kStart) {
        // A LAYOUT is complete only when the next object starts; the last one is stored by finish.
        if (layout_)
            layouts_.push_back(std::move(*layout_));
        layout_.reset();
        inGroup_ = false;
        if (trimmed(tag.value) == "LAYOUT") {
            layout_ = LayoutObject{};
            inLayoutClass_ = false;
        }
        return;
    }
    followGroup(tag, inGroup_);
    if (!layout_)
        return;
    // The plot settings before the layout's own class have a group 1 of their own: the page setup's name.
    if (tag.code == kSubclass) {
        inLayoutClass_ = trimmed(tag.value) == "AcDbLayout";
        return;
    }
    if (!inLayoutClass_)
        return;
    if (tag.code == kLayoutName) {
        layout_->name = std::string(tag.value);
    } else if (tag.code == kTabOrder) {
        long long order = 0;
        if (parseInteger(tag.value, order))
            layout_->tabOrder = order;
    } else if (tag.code == group::kOwner && !inGroup_) {
        layout_->record = handleOf(tag);
    }
}

void LayoutReader::finish(Drawing& drawing, const TextCodec& codec, const std::string& file,
                          std::uint64_t& largestHandle) {
    if (layout_)
        layouts_.push_back(std::move(*layout_));
    layout_.reset();
    drawing.paperSpaces = {PaperSpace{u"*Paper_Space", std::nullopt}};
    // The block record of each space, 0 where it is not known.
    std::vector<std::uint64_t> records{0, 0};
    for (const Block& block : paperBlocks_) {
        SpaceIndex space = kActivePaperSpace;
        // Only the first *Paper_Space block takes the front entry; once its blockEnd is set,
        // another of that name becomes a further space.
        if (isActivePaperSpaceBlock(block.name) && !drawing.paperSpaces.front().blockEnd) {
            drawing.paperSpaces.front() = {codec.decode(block.name), block.end};
        } else {
            // A drawing with more paper spaces than an index holds keeps the rest out of sight, as it keeps them.
            if (drawing.paperSpaces.size() >= 0xFFFF)
                continue;
            drawing.paperSpaces.push_back({codec.decode(block.name), block.end});
            // The size after the push is the index: the first further block makes it 2, and
            // records grows to three slots, slot 0 being the model space.
            space = static_cast<SpaceIndex>(drawing.paperSpaces.size());
            records.push_back(0);
        }
        records[space] = block.record;
        readBlockEntities(drawing, block, space, codec, file, largestHandle);
    }
    giveLayouts(drawing, codec, records);
}

void LayoutReader::readBlockEntities(Drawing& drawing, const Block& block, SpaceIndex space, const TextCodec& codec,
                                     const std::string& file, std::uint64_t& largestHandle) const {
    if (block.entitiesBegin >= block.end)
        return;
    const std::string_view bytes = drawing.source.bytes;
    EntityBuilder builder(drawing, codec, file, bytes.size(), largestHandle);
    builder.placeInBlockOf(space);
    // The cut at block.end keeps ENDBLK out, while starting the view at byte 0 keeps the offsets
    // those of the whole file.
    TagCursor cursor(bytes.substr(0, block.end), file, block.entitiesBegin, block.entitiesLine);
    Tag tag;
    while (cursor.next(tag)) {
        if (tag.code != group::kStart) {
            if (builder.open())
                builder.feed(tag);
            continue;
        }
        const std::string_view type = trimmed(tag.value);
        if (builder.continuesWith(type)) {
            builder.feed(tag);
            continue;
        }
        // An entity ends where the next one's 0 group begins; the last has none after it in the
        // range and ends at block.end.
        if (builder.open())
            builder.finish(tag.begin);
        builder.begin(type, tag);
    }
    if (builder.open())
        builder.finish(block.end);
}

void LayoutReader::giveLayouts(Drawing& drawing, const TextCodec& codec,
                               const std::vector<std::uint64_t>& records) const {
    std::vector<LayoutObject> ordered = layouts_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LayoutObject& a, const LayoutObject& b) { return a.tabOrder < b.tabOrder; });
    std::vector<bool> shown(records.size(), false);
    for (const LayoutObject& layout : ordered) {
        // An unknown record must not be looked up: it would match a space whose own record is 0.
        if (layout.record == 0)
            continue;
        // Slot 0 is skipped. A layout whose record belongs to no paper space block, such as the
        // Model tab's, is left out.
        const auto found = std::find(records.begin() + 1, records.end(), layout.record);
        if (found == records.end())
            continue;
        const auto space = static_cast<SpaceIndex>(found - records.begin());
        // Of two layouts for one space the first in tab order wins.
        if (shown[space])
            continue;
        shown[space] = true;
        drawing.layouts.push_back({codec.decode(layout.name), space});
    }
    if (!drawing.layouts.empty())
        return;
    // Files without layouts (R12, or writers that leave the objects out) have one paper space, the one their
    // entities with group 67 lie in, and perhaps blocks of others.
    const bool anyPaper =
        !paperBlocks_.empty() || std::any_of(drawing.entities().begin(), drawing.entities().end(),
                                             [](const Entity& entity) { return entity.space != kModelSpace; });
    if (!anyPaper)
        return;
    for (std::size_t space = 1; space <= drawing.paperSpaces.size(); ++space)
        drawing.layouts.push_back({u"Layout" + fromUtf8(std::to_string(space)), static_cast<SpaceIndex>(space)});
}

} // namespace qv::standin

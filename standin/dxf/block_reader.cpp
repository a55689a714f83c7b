/*
 * Sorts the tags of a section by a small state machine: a start tag moves place_ between a block's
 * header, its members and its end, and the other tags go to the header or to the entity being
 * built. The builder puts the members of all blocks into one shared list, and each definition
 * holds only the ids of its own. The caller passes every tag in file order, then calls finish once
 * for the table.
 */
#include "standin/dxf/block_reader.h"

#include "standin/dxf/group_code.h"

#include <algorithm>
#include <utility>

namespace qv::standin {

// The counter is held by reference and must outlive this reader. The encoding and line end are
// copied here, so they have to be settled before.
BlockReader::BlockReader(const Drawing& drawing, std::shared_ptr<const TextCodec> codec, const std::string& file,
                         std::uint64_t& largestHandle)
    : codec_(std::move(codec)), largestHandle_(largestHandle), table_(std::make_shared<BlockTable>()) {
    Drawing& entities = table_->entities;
    entities.source.bytes = drawing.source.bytes;
    entities.source.path = drawing.source.path;
    entities.source.encoding = drawing.source.encoding;
    entities.source.lineEnd = drawing.source.lineEnd;
    entities.setTextDecoder(codec_);
    entities.numberUnhandledFrom(Drawing::kFirstUnhandledMemberId);
    builder_ = std::make_unique<EntityBuilder>(entities, *codec_, file, drawing.source.bytes.size(), largestHandle);
}

void BlockReader::closeMember(std::size_t end) {
    if (builder_->open())
        builder_->finish(end);
}

void BlockReader::tag(const Tag& tag) {
    if (tag.code == group::kStart) {
        const std::string_view type = trimmed(tag.value);
        // Asked before the open entity is closed, since a start tag may still belong to it.
        if (place_ == Place::Members && builder_->continuesWith(type)) {
            builder_->feed(tag);
            return;
        }
        if (place_ == Place::Members)
            closeMember(tag.begin);
        if (place_ == Place::Members && !table_->definitions.empty()) {
            const std::vector<Entity>& all = table_->entities.entities();
            // Entities from membersBefore_ on have no block yet: if it is 5 and the list has grown
            // to 7, entries 5 and 6 go to the latest block and it becomes 7.
            for (std::size_t i = membersBefore_; i < all.size(); ++i)
                table_->definitions.back().members.push_back(all[i].id);
            membersBefore_ = all.size();
        }
        if (type == "BLOCK") {
            table_->definitions.emplace_back();
            place_ = Place::Header;
        } else if (type == "ENDBLK") {
            place_ = Place::End;
        } else if (place_ == Place::Header || place_ == Place::Members) {
            place_ = Place::Members;
            builder_->begin(type, tag);
        }
        return;
    }
    if (place_ == Place::Members && builder_->open()) {
        builder_->feed(tag);
        return;
    }
    // Reached only by tags outside an open member, such as the handles of BLOCK and ENDBLK
    // themselves.
    if (tag.code == group::kHandle || tag.code == group::kDimensionStyleHandle) {
        std::uint64_t handle = 0;
        if (parseHandle(tag.value, handle))
            largestHandle_ = std::max(largestHandle_, handle);
    }
    // After ENDBLK the definition is complete, and its tags must not overwrite the name or base
    // point.
    if (place_ == Place::Header)
        headerTag(tag);
}

void BlockReader::headerTag(const Tag& tag) {
    BlockDefinition& definition = table_->definitions.back();
    if (tag.code == group::kName) {
        definition.name = codec_->decode(trimmed(tag.value));
        return;
    }
    // A number that does not parse leaves the coordinate as it was.
    double value = 0;
    if (group::isCoordinate(tag.code) && group::pointOf(tag.code) == 0 && group::axisOf(tag.code) <= 2 &&
        parseDouble(tag.value, value))
        definition.base[static_cast<std::size_t>(group::axisOf(tag.code))] = value;
}

std::shared_ptr<const BlockTable> BlockReader::finish(std::size_t end) {
    // True only when the last block has no ENDBLK, so its last entity is still to be closed and
    // listed.
    if (place_ == Place::Members) {
        closeMember(end);
        const std::vector<Entity>& all = table_->entities.entities();
        for (std::size_t i = membersBefore_; i < all.size(); ++i)
            table_->definitions.back().members.push_back(all[i].id);
    }
    return table_;
}

} // namespace qv::standin

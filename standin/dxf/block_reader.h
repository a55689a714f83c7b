#pragma once
// Reads the BLOCKS section into the drawing's block table: each BLOCK's name and base point, and its entities up to
// its ENDBLK, made by the same entity builder as the drawing's own. The section's bytes are written back as the
// file has them.
#include "standin/drawing/block_table.h"
#include "standin/dxf/entity_builder.h"
#include "standin/dxf/tag_cursor.h"
#include "standin/dxf/text_codec.h"

#include <memory>
#include <string>

namespace qv::standin {

class BlockReader {
public:
    // Every handle the section uses raises largestHandle.
    BlockReader(const Drawing& drawing, std::shared_ptr<const TextCodec> codec, const std::string& file,
                std::uint64_t& largestHandle);

    // One tag of the section, ENDSEC excluded.
    void tag(const Tag& tag);
    // The table, once the section has ended.
    std::shared_ptr<const BlockTable> finish(std::size_t end);

private:
    enum class Place { Outside, Header, Members, End };

    void headerTag(const Tag& tag);
    void closeMember(std::size_t end);

    std::shared_ptr<const TextCodec> codec_;
    std::uint64_t& largestHandle_;
    std::shared_ptr<BlockTable> table_;
    std::unique_ptr<EntityBuilder> builder_;
    Place place_ = Place::Outside;
    std::size_t membersBefore_ = 0;
};

} // namespace qv::standin

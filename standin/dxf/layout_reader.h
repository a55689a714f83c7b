#pragma once
// The drawing's layouts: while the reader passes BLOCKS and OBJECTS, notes the paper spaces' blocks (where their
// entities lie, and the block record each belongs to) and the LAYOUT objects (name, tab order, block record);
// afterwards gives the drawing its paper spaces and layouts and reads the entities of the paper spaces' blocks.
#include "standin/drawing/drawing.h"
#include "standin/dxf/tag_cursor.h"
#include "standin/dxf/text_codec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::standin {

class LayoutReader {
public:
    void blocksTag(const Tag& tag);
    void objectsTag(const Tag& tag);

    // Every handle the blocks' entities use raises largestHandle.
    void finish(Drawing& drawing, const TextCodec& codec, const std::string& file, std::uint64_t& largestHandle);

private:
    struct Block {
        std::string name;
        std::uint64_t record = 0;
        std::size_t entitiesBegin = 0;
        std::size_t entitiesLine = 0;
        std::size_t end = 0; // where its ENDBLK begins
    };
    struct LayoutObject {
        std::string name;
        long long tabOrder = 0;
        std::uint64_t record = 0;
    };

    void readBlockEntities(Drawing& drawing, const Block& block, SpaceIndex space, const TextCodec& codec,
                           const std::string& file, std::uint64_t& largestHandle) const;
    void giveLayouts(Drawing& drawing, const TextCodec& codec, const std::vector<std::uint64_t>& records) const;

    // The block being passed in BLOCKS, and whether its header (before its first entity) is.
    std::optional<Block> block_;
    bool inBlockHeader_ = false;
    std::vector<Block> paperBlocks_;

    std::optional<LayoutObject> layout_;
    bool inLayoutClass_ = false;
    std::vector<LayoutObject> layouts_;
    // Inside a group of an application's tags (102 "{..." to "}"), whose 330s are reactors, not owners.
    bool inGroup_ = false;
};

} // namespace qv::standin

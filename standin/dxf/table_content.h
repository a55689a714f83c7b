#pragma once
// The second copy of a table's cells that files from R2007 on keep among their objects. The table entity's
// extension dictionary (102 {ACAD_XDICTIONARY, 360) names an XRECORD under ACAD_XREC_ROUNDTRIP (3, then 360),
// whose 102 ACAD_ROUNDTRIP_2008_TABLE_ENTITY is followed by the handle (360) of a TABLECONTENT object. Of that
// object the reader relies on the column count (the first 90 after 100 AcDbLinkedTableData), the row count (the 91
// after the columns), the rows (1 LINKEDTABLEDATAROW_BEGIN ... 309 LINKEDTABLEDATAROW_END) and in them the cells
// (1 LINKEDTABLEDATACELL_BEGIN ... 309 LINKEDTABLEDATACELL_END), and in each cell on the number of its contents
// (95) and its content's value record (300 VALUE, then 93 flags, 90 data type, 1 with 2 and 3 pieces, 302 display
// string, up to 304 ACVALUE_END) between 1 CELLCONTENT_BEGIN and 309 CELLCONTENT_END. Value records of a data map
// (1 DATAMAP_BEGIN ... 309 DATAMAP_END) are no cell's text. Every other group is kept as it is.
//
// The copy is matched to the table when it has the table's rows and columns and each of its cells holds the text
// the table's cell holds; then an edit is written into both. A copy that cannot be matched, or a TABLECONTENT that
// no table reaches while a table reaches none, leaves the table without edits: writing one copy alone would show
// another program cells other than the ones the user sees.
#include "standin/drawing/drawing.h"
#include "standin/dxf/tag_cursor.h"
#include "standin/dxf/text_codec.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::standin {

// The objects a table's copy is reached through, noted while the reader passes OBJECTS.
class TableObjectIndex {
public:
    struct Object {
        std::string type;
        SourceSpan span;
    };

    // One tag of the OBJECTS section, ENDSEC included.
    void tag(const Tag& tag);

    const Object* find(std::uint64_t handle) const;
    const std::vector<std::uint64_t>& contents() const { return contents_; }

private:
    void close(std::size_t end);

    std::unordered_map<std::uint64_t, Object> objects_;
    std::vector<std::uint64_t> contents_; // every TABLECONTENT, in the file's order
    std::optional<Object> open_;
    std::optional<std::uint64_t> openHandle_;
};

// Ties each table of found to its copy, if any (TableShape::copy). entitySpans gives each table entity's tags.
void matchTableContents(std::string_view bytes, std::vector<std::pair<SourceSpan, TableShape*>>& found,
                        const TableObjectIndex& objects, const TextCodec& codec, const std::string& version);

// The copy's tags with the edited cells of the table written into them; nothing else changed.
std::string rewriteTableContent(std::string_view bytes, const TableShape& table, const TextCodec& codec,
                                const std::string& lineEnd);

} // namespace qv::standin

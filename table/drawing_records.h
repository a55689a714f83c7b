#pragma once
// What an acquisition reads from the drawing and the table edges derived from it.
#include "base/geometry.h"
#include "base/ustring.h"
#include "table/segment_list.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qv {

// A single-line text (TEXT), a paragraph text (MTEXT) or a cell of a table object: the grid shows them the same
// way, and the kind says how a text is written back. A block reference's attribute is written as a single-line
// text, but never erased; a text inside a block definition is shown and never written, since every reference of
// the block draws it.
enum class TextKind : std::uint8_t { Text, MText, Attribute, BlockText, TableCell };

// A text that nearly every record leaves empty, kept out of line: an empty one costs its record a pointer instead
// of a whole string. It reads as a string; copies are deep, and a moved-from one reads empty.
class OutOfLineText {
public:
    OutOfLineText() = default;
    OutOfLineText(UString text) { *this = std::move(text); }
    OutOfLineText(const OutOfLineText& other)
        : text_(other.text_ ? std::make_unique<UString>(*other.text_) : nullptr) {}
    OutOfLineText(OutOfLineText&& other) noexcept = default;
    OutOfLineText& operator=(const OutOfLineText& other) {
        if (this != &other)
            text_ = other.text_ ? std::make_unique<UString>(*other.text_) : nullptr;
        return *this;
    }
    OutOfLineText& operator=(OutOfLineText&& other) noexcept = default;
    OutOfLineText& operator=(UString text) {
        if (text.empty())
            text_.reset();
        else if (text_)
            *text_ = std::move(text);
        else
            text_ = std::make_unique<UString>(std::move(text));
        return *this;
    }

    const UString& str() const { return text_ ? *text_ : none(); }
    operator const UString&() const { return str(); }
    operator std::u16string_view() const { return str(); }
    bool empty() const { return !text_ || text_->empty(); }
    friend bool operator==(const OutOfLineText& a, const OutOfLineText& b) { return a.str() == b.str(); }

private:
    static const UString& none() {
        static const UString empty;
        return empty;
    }
    std::unique_ptr<UString> text_;
};

struct TVntText {
    Point base{};          // the anchor point: finds the text's cell, and places new texts copied from it
    std::int32_t code = 0; // the host's alignment code; a paragraph text's attachment point
    UString sText;         // the text as last read or written; a paragraph text's characters, "\n" between lines
    std::int64_t objID = 0;
    TextKind kind = TextKind::Text;
    // A paragraph text's or table cell's content with its codes, as last read or written; empty for other kinds.
    OutOfLineText content;
    // A table cell's table (its ObjectID) and its row and column there, from 0. The cell's own objID is a number
    // below 0 that no entity has, one for each cell, so that the grid and the index tell the cells apart.
    std::int64_t tableID = 0;
    std::int32_t tableRow = 0;
    std::int32_t tableCol = 0;
};

using TDblAry = std::vector<double>;

// The drawing data of one main window: replaced by acquisitions, kept in step by updates.
struct DrawingData {
    SegmentList LineList;
    std::vector<TVntText> TextList;
    TDblAry ColEdges; // X of the vertical lines, ascending
    TDblAry RowEdges; // Y of the horizontal lines, descending
    // Grid cells (data cells from 1) that no drawn line separates, as FindMergedCells finds them.
    std::vector<GridRect> MergedCells;
};

} // namespace qv

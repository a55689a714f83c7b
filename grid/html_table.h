#pragma once
// The first table of an HTML document as spreadsheets put a copied range on the clipboard, for a desktop that
// has no HTML reader of its own to offer. Only what a table's cells say is read: the rows and cells of the
// outermost first table, their text with HTML's white space rules, line breaks (<br>, and paragraphs within a
// cell) as LF, character references, and a cell spanning columns followed by empty cells. Everything else (head,
// styles, scripts, comments, formatting tags) is passed over.
#include "grid/range_text.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// None when the document holds no table.
std::optional<std::vector<ClipboardLine>> ReadHtmlTable(std::u16string_view html);

} // namespace qv

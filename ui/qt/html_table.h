#pragma once
// The cells of an HTML table as spreadsheets put a copied range on the clipboard, read by Qt's HTML reader.
#include "base/ustring.h"

#include <QString>

#include <optional>
#include <vector>

namespace qv::qt {

// The first table of the document, row by row: each cell's text with its line breaks as LF. A cell that another
// spans is empty, as the spanning one holds the text. None when the document holds no table.
std::optional<std::vector<std::vector<UString>>> htmlTableCells(const QString& html);

} // namespace qv::qt

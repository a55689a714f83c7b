#pragma once
// The texts a filled grid does not show, said out loud: a text whose anchor lies in no cell, and a text whose
// cell a later text also lies in (the cell shows the later one). Without a word they would seem lost.
#include "grid/string_grid.h"
#include "table/drawing_records.h"

#include <vector>

namespace qv {

struct LeftOutText {
    std::size_t textIndex = 0; // into TextList
    // The cell whose shown text hides this one; 0, 0 for a text in no cell.
    int col = 0;
    int row = 0;
};

// In TextList order.
std::vector<LeftOutText> FindLeftOutTexts(const DrawingData& data);

// The acquisition's log lines: the count, then one line per text, the list cut after kListedLeftOutTexts with a
// line saying how many more there are. No lines when every text is shown.
constexpr std::size_t kListedLeftOutTexts = 20;
std::vector<UString> LeftOutReport(const DrawingData& data, const std::vector<LeftOutText>& leftOut);

// Gives every cell that hides texts a note listing them, for the grid's mark and tooltip; a merged field (the
// grid's fields, set by FillMainGrid) with several texts gets it in the cell of the text it shows, listing the
// others in TextList order.
void NoteHiddenTexts(StringGrid& grid, const DrawingData& data, const std::vector<LeftOutText>& leftOut);

} // namespace qv

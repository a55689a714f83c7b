// The candidate popup for the current cell: the texts its column already holds.
#include "app/zarn_vnt_form.h"

#include "candidates/input_candidates.h"

#include <algorithm>

namespace qv {

namespace {
// Where the main grid sits in the window's client area.
constexpr PixelPoint kGridOrigin{8, 41};
// The popup stands a little right of the cell and clear above it, or right below it when the screen ends above.
constexpr int kPopupOffsetX = 40;
constexpr int kPopupGapY = 20;
} // namespace

PixelPoint TzarnVNTForm::CellScreenPoint(const StringGrid& grid) {
    PixelPoint point = kGridOrigin;
    if (grid.Col() > 0)
        for (int c = grid.LeftCol(); c < grid.Col(); ++c)
            point.x += grid.colWidth(c);
    if (grid.Row() > 0)
        for (int r = grid.TopRow(); r < grid.Row(); ++r)
            point.y += grid.rowHeight(r);
    return services_.platform.GridClientToScreen(point);
}

bool TzarnVNTForm::makeInputList() {
    // Reached from a key or a double click, which the grid takes while a long command runs; the chosen text would
    // be written into the grid under that command's loop.
    if (Busy())
        return false;
    Platform& platform = services_.platform;
    // A merged field's text is kept in the column it was drawn in: the candidates are that column's texts and
    // the choice goes where the text is kept, as typing into the field does.
    int col = StringGrid1.Col();
    int row = StringGrid1.Row();
    const bool takesText = StringGrid1.textCellOf(col, row);
    std::vector<UString> candidates = ColumnCandidates(StringGrid1, col);
    if (candidates.empty())
        return false;
    SortCandidates(candidates,
                   [&](const UString& a, const UString& b) { return platform.CompareTextIgnoreCase(a, b); });

    UString chosen;
    InputListForm.ListBox1.setItems(std::move(candidates));
    InputListForm.ListBox1.setItemIndex(0);

    WindowModel& popup = InputListForm.Window;
    const PixelPoint cell = CellScreenPoint(StringGrid1);
    const int cellTop = cell.y - kPopupGapY;
    const int cellBottom = cellTop + StringGrid1.rowHeight(StringGrid1.Row());
    int left = cell.x + kPopupOffsetX;
    int top = cellTop - popup.Height();
    // A popup pushed down to the screen's top would hide the very cell it writes into, and the user picks with
    // that cell out of sight; without room above, it opens below the cell instead.
    if (top < 0)
        top = cellBottom;
    const ScreenSize screen = platform.PrimaryScreen();
    if (top + popup.Height() > screen.height)
        top = std::max(0, screen.height - popup.Height());
    if (left + popup.Width() > screen.width)
        left = screen.width - popup.Width();
    left = std::max(0, left);
    popup.setBounds(left, top, popup.Width(), popup.Height());

    InputListForm.setModalResult(ModalResult::None);
    const ModalResult result = platform.ShowModal(InputListForm);
    const ListBoxModel& list = InputListForm.ListBox1;
    if (result == ModalResult::OK && list.ItemIndex() >= 0)
        chosen = list.Items()[static_cast<std::size_t>(list.ItemIndex())];
    if (!chosen.empty() && takesText) {
        recordTyping();
        HistoryStep step;
        step.changes.push_back({col, row, StringGrid1.cell(col, row), chosen});
        step.range = {col, row, col, row};
        step.typed = true;
        StringGrid1.setCell(col, row, chosen);
        if (step.changes.front().before != chosen)
            recordStep(std::move(step));
    }
    return true;
}

void TzarnVNTForm::StringGrid1DblClick(StringGrid&) {
    Memo1.append(u"[DblClick]");
    makeInputList();
}

} // namespace qv

// The ten width conversions of the popup menu, run over every selected cell behind a snapshot.
#include "app/zarn_vnt_form.h"

#include "text/zen_han_util.h"

#include <algorithm>
#include <array>
#include <functional>

namespace qv {

void TzarnVNTForm::N8Click(const MenuItemModel& sender) {
    const WidthMapping& mapping = services_.widthMapping;
    using Conversion = std::function<void(UString&)>;
    const std::array<std::pair<const MenuItemModel*, Conversion>, 10> conversions{{
        {&N8, [&mapping](UString& text) { toHan(text, mapping); }},
        {&N9, [&mapping](UString& text) { toZen(text, mapping); }},
        {&N11, hanKanaToZen},
        {&N12, hanSujiToZen},
        {&N13, hanAlphaToZen},
        {&N14, hanKigoToZen},
        {&N16, zenKanaToHan},
        {&N17, zenSujiToHan},
        {&N18, zenAlphaToHan},
        {&N19, zenKigoToHan},
    }};
    const auto entry = std::find_if(conversions.begin(), conversions.end(),
                                    [&sender](const auto& candidate) { return candidate.first == &sender; });
    if (entry == conversions.end())
        return;
    CommandGate::Hold busy(gate_);
    if (!busy.entered())
        return;
    recordTyping();
    CopyGrid(StringGrid1, StringGrid2);
    const GridRect range = StringGrid1.Selection();
    for (int r = range.Top; r <= range.Bottom; ++r) {
        for (int c = range.Left; c <= range.Right; ++c) {
            // A merged field is converted once, in the cell holding its text; the texts it hides stay as read.
            int col = c;
            int row = r;
            if (!StringGrid1.textCellOf(col, row))
                continue;
            UString text = StringGrid1.cell(col, row);
            entry->second(text);
            StringGrid1.setCell(col, row, text);
            services_.platform.ProcessMessages();
        }
    }
    recordSinceSnapshot(range);
    refreshPendingAfterCommand();
}

} // namespace qv

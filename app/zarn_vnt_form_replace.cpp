// 置換: replaces a search text in every selected cell, behind a snapshot.
#include "app/zarn_vnt_form.h"

#include "text/replace_text.h"

namespace qv {

void TzarnVNTForm::N21Click() {
    const GridRect range = StringGrid1.Selection();
    nTextTikanForm.Edit1.setText(StringGrid1.shownText(range.Left, range.Top));
    nTextTikanForm.setModalResult(ModalResult::None);
    if (services_.platform.ShowModal(nTextTikanForm) != ModalResult::OK)
        return;
    recordTyping();
    CopyGrid(StringGrid1, StringGrid2);
    UndoRect = range;
    const UString search = nTextTikanForm.Edit1.Text();
    const UString replacement = nTextTikanForm.Edit2.Text();
    const bool ignoreCase = nTextTikanForm.CheckBox1.Checked();
    StringGrid1.beginUpdate();
    // A merged field is replaced in once, in the cell holding its text; the texts it hides stay as read.
    for (int r = range.Top; r <= range.Bottom; ++r)
        for (int c = range.Left; c <= range.Right; ++c) {
            int col = c;
            int row = r;
            if (StringGrid1.textCellOf(col, row))
                StringGrid1.setCell(col, row, ReplaceAll(StringGrid1.cell(col, row), search, replacement, ignoreCase));
        }
    StringGrid1.endUpdate();
    recordSinceSnapshot(range);
}

} // namespace qv
